#include "browser/proxy_authentication.h"

#include <webkit/webkit.h>

#include "browser/identity_session.h"
#include "browser/proxy_route.h"

namespace kivo {

bool answerProxyAuthentication(WebKitAuthenticationRequest* request, const IdentitySession* session,
                               bool& offeredInThisLoad, bool& refused) {
    if (!webkit_authentication_request_is_for_proxy(request)) return false;
    const std::optional<ProxyAddress> none;
    const auto& proxy = session ? session->proxy() : none;
    if (proxyAuthAnswer(proxy, offeredInThisLoad) == ProxyAuthAnswer::withoutCredentials) {
        // Cancelled, the load ends and the view shows the proxy's refusal; offering the same
        // password again would loop.
        webkit_authentication_request_cancel(request);
        refused = true;
        return true;
    }
    // Not kept in the engine's credential storage: the identity's record stays its one copy.
    WebKitCredential* credential =
        webkit_credential_new(proxy->user.c_str(), proxy->password.c_str(), WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
    webkit_authentication_request_authenticate(request, credential);
    offeredInThisLoad = true;
    webkit_credential_free(credential);
    return true;
}

}  // namespace kivo
