#pragma once
// The edit sheet's section "网络代理": the switch "使用代理" and one address field for one
// identity. The switch takes effect at once; an address only when applied (Enter or the
// field's apply button), and only one the parser accepts: otherwise the sheet shows why and
// nothing is saved. The password is never shown: the field holds it masked, and applying the
// masked form keeps the stored password.
#include <optional>
#include <string>

#include <sigc++/signal.h>

#include "model/uuid.h"

namespace kivo {

class ProfileStore;

inline constexpr const char* kProxyHint =
    "填 socks5://主机:端口 或 http://主机:端口，需要登录时在主机前加 用户名:密码@，按回车生效。";

class ProxyEditModel {
public:
    // `store` must outlive the model. Starts from the identity's stored proxy.
    ProxyEditModel(ProfileStore& store, const Uuid& id);

    bool enabled() const { return enabled_; }
    const std::string& text() const { return text_; }
    // Why the last address was refused; empty when nothing was.
    const std::string& message() const { return message_; }

    // Off: the identity goes without its proxy from now on. On: the field's address is
    // applied, unless the field is empty.
    void setEnabled(bool on);
    // Typing changes nothing stored.
    void setText(const std::string& text);
    // True when the address was stored (or the switch is off and nothing was to be done).
    bool apply();

    // After every change of the switch, the field's text or the message.
    sigc::signal<void()> signalChanged;

private:
    void save(const std::optional<std::string>& proxy);

    ProfileStore& store_;
    Uuid id_;
    bool enabled_ = false;
    std::string text_;
    std::string message_;
};

}  // namespace kivo
