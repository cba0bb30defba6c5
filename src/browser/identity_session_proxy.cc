// The identity's proxy on its network session.
#include <webkit/webkit.h>

#include "browser/identity_session.h"
#include "browser/proxy_route.h"

namespace kivo {

void IdentitySession::useProxy(const std::optional<ProxyAddress>& proxy) {
    if (proxy == proxy_) return;
    proxy_ = proxy;
    WebKitNetworkSession* session = session_.get();
    if (!proxy) {
        webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_DEFAULT, nullptr);
        return;
    }
    // No host is reached directly, 127.0.0.1 and localhost included: an identity's route has
    // no exceptions the user never typed. (This WebKitGTK bypasses nothing by default either;
    // the empty list says so rather than relying on it.)
    const char* const noDirectHosts[] = {nullptr};
    const std::string uri = engineProxyURI(*proxy);
    WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(uri.c_str(), noDirectHosts);
    webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
    webkit_network_proxy_settings_free(settings);
}

}  // namespace kivo
