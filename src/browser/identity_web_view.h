#pragma once
// The engine's web view for one identity, made the same way whether it is shown or not:
// the identity's own network session, its own settings with the identity's user agent,
// JavaScript on, and the document-start script that presents the device the user agent
// names. Its web process ends with it.
#include <optional>
#include <string>

#include "browser/glib_handles.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNetworkSession WebKitNetworkSession;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;

namespace kivo {

class IdentityWebView {
public:
    IdentityWebView(WebKitNetworkSession* session, const std::string& userAgent);
    // WebKitGTK keeps the web process of the last closed view running, and no later view
    // (another identity, another session) can use it: it ends here.
    ~IdentityWebView();
    IdentityWebView(const IdentityWebView&) = delete;
    IdentityWebView& operator=(const IdentityWebView&) = delete;

    WebKitWebView* get() const { return view_.get(); }

private:
    GObjectHandle<WebKitWebView> view_;
};

// A "decide-policy" question about going somewhere: the address (none when the request has
// none) and whether it asks for a new window. Other questions (responses) give nothing.
struct NavigationRequest {
    std::optional<std::string> url;
    bool wantsNewWindow = false;
};
std::optional<NavigationRequest> navigationRequestOf(WebKitPolicyDecision* decision, int type);

}  // namespace kivo
