#pragma once
// One identity's network session: its cookies, localStorage, IndexedDB and cache live in
// that identity's own folders, so the same id finds the same data after a restart and two
// ids never share any. Cookies without an expiry live only in this object's memory.
#include <functional>
#include <memory>
#include <optional>

#include "browser/glib_handles.h"
#include "model/paths.h"
#include "model/proxy_address.h"
#include "model/uuid.h"

typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace kivo {

class IdentitySession {
public:
    IdentitySession(const Uuid& id, const AppPaths& paths);
    IdentitySession(const IdentitySession&) = delete;
    IdentitySession& operator=(const IdentitySession&) = delete;

    // Where the identity's lasting cookies are kept; no file means it never kept one.
    static std::filesystem::path cookieFile(const AppPaths& paths, const Uuid& id) {
        return paths.dataDir(id) / "cookies.sqlite";
    }

    const Uuid& id() const { return id_; }
    WebKitNetworkSession* networkSession() const { return session_.get(); }

    // Deletes all website data of the session, the cookies in its memory included; `done`
    // runs once on the main loop, whether or not the deletion succeeded. The session stays
    // alive until then.
    static void clearWebsiteData(std::shared_ptr<IdentitySession> session, std::function<void()> done);

    // The identity's own proxy for every request from now on, the next page load of a view
    // on screen included; none: the system's proxy settings.
    void useProxy(const std::optional<ProxyAddress>& proxy);
    // The proxy in use, whose credentials answer the proxy's questions.
    const std::optional<ProxyAddress>& proxy() const { return proxy_; }

private:
    Uuid id_;
    GObjectHandle<WebKitNetworkSession> session_;
    std::optional<ProxyAddress> proxy_;
};

}  // namespace kivo
