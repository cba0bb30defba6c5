/*
 * Keeps the proxy switch and the address text for one identity, and writes accepted changes to the
 * profile store. setText only edits the working text. apply parses it, restores a masked password
 * from the stored proxy, saves, and rewrites the text in masked form. setEnabled saves at once,
 * and each change emits signalChanged for the view.
 */
#include "ui/proxy_edit_model.h"

#include "model/profile_store.h"
#include "model/proxy_address.h"

namespace kivo {

ProxyEditModel::ProxyEditModel(ProfileStore& store, const Uuid& id) : store_(store), id_(id) {
    const BrowserProfile* stored = store_.profile(id_);
    // A stored proxy turns the switch on and shows its masked text; no proxy, or a deleted
    // identity, starts with the switch off and the field empty.
    if (auto proxy = stored ? storedProxyAddress(stored->proxy) : std::nullopt) {
        enabled_ = true;
        text_ = proxy->maskedText();
    }
}

void ProxyEditModel::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    message_.clear();
    // Off removes the stored proxy. On with text applies it at once, so a refused address sets the
    // message while the switch stays on.
    if (!on) save(std::nullopt);
    else if (!text_.empty()) apply();
    signalChanged.emit();
}

void ProxyEditModel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    message_.clear();
    signalChanged.emit();
}

bool ProxyEditModel::apply() {
    if (!enabled_) return true;
    auto parsed = parseProxyAddress(text_);
    if (auto* refusal = std::get_if<std::string>(&parsed)) {
        message_ = *refusal;
        signalChanged.emit();
        return false;
    }
    ProxyAddress address = std::get<ProxyAddress>(parsed);
    // The masked form stands for the stored password of the same user.
    if (address.password == kProxyPasswordMask) {
        const BrowserProfile* stored = store_.profile(id_);
        auto previous = stored ? storedProxyAddress(stored->proxy) : std::nullopt;
        // Example: with user "a" stored, applying "a:" plus the mask keeps a's password; with user
        // "b" the masked form is kept as typed.
        if (previous && previous->user == address.user) address.password = previous->password;
    }
    save(address.text());
    text_ = address.maskedText();
    message_.clear();
    signalChanged.emit();
    return true;
}

void ProxyEditModel::save(const std::optional<std::string>& proxy) {
    const BrowserProfile* stored = store_.profile(id_);
    // An unchanged value is not written again.
    if (!stored || stored->proxy == proxy) return;  // a deleted identity gets nothing
    BrowserProfile record = *stored;
    record.proxy = proxy;
    store_.update(record);
}

}  // namespace kivo
