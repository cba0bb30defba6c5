#pragma once
// The web view's delegate: loads pages, runs commands, turns the engine's navigation events
// into the screen's bindings and decides where each navigation goes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "browser/browser_bindings.h"
#include "browser/identity_session.h"
#include "browser/main_loop_tasks.h"
#include "browser/nav_command.h"
#include "browser/page_request.h"
#include "model/records.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;
typedef struct _WebKitResponsePolicyDecision WebKitResponsePolicyDecision;
typedef struct _GError GError;

namespace kivo {

class KivoWebView;
class WebEngine;

using URLChangeHandler = std::function<void(const std::string&)>;

class Coordinator {
public:
    Coordinator(BrowserBindings& bindings, URLChangeHandler onURLChange, WebEngine& engine,
                std::shared_ptr<IdentitySession> session);
    ~Coordinator();
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    // Starts receiving the web view's events. The coordinator does not own the view.
    void attach(KivoWebView* view);
    // The view is going away: every later operation finds it gone and does nothing.
    void detach();
    // Only a view on screen writes the screen's page bindings; put back on screen, it
    // publishes its page's state at once. Finished pages are reported either way.
    void setOnScreen(bool onScreen);

    // Opens the page for typed or given text; text that makes no URL loads nothing.
    void load(const std::string& text);
    void execute(const NavCommand& command);

    // Submits the address to the shop's address API from inside the page, or pastes the
    // text into the page's smart-fill address input; each writes one message to `result`
    // ("页面未就绪" at once when there is no page).
    void addAddress(const AddressEntry& entry, ResultSignal& result);
    void pasteClipboard(const std::string& text, ResultSignal& result);

    // A long press began at (x, y) in the view: read the selection a moment later and
    // offer the selection menu for it.
    void handleLongPress(double x, double y);

private:
    static void onLoadChanged(WebKitWebView*, int event, Coordinator* self);
    static int onLoadFailed(WebKitWebView*, int event, const char* uri, GError*, Coordinator* self);
    static int onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, int type, Coordinator* self);
    static void* onCreate(WebKitWebView*, WebKitNavigationAction*, Coordinator* self);
    static void onHistoryChanged(void* list, void* added, void* removed, Coordinator* self);
    static int onAuthenticate(WebKitWebView*, WebKitAuthenticationRequest*, Coordinator* self);

    WebKitWebView* webView() const;
    bool decideResponse(WebKitResponsePolicyDecision* decision);
    void loadRequest(const PageRequest& request);
    void clear();
    void followNavigation(const std::optional<std::string>& url, bool wantsNewWindow, WebKitPolicyDecision* decision);
    void openExternally(const std::string& url);
    void publishHistory();
    void endLoading();

    BrowserBindings& bindings_;
    URLChangeHandler onURLChange_;
    WebEngine& engine_;
    std::shared_ptr<IdentitySession> session_;
    KivoWebView* view_ = nullptr;
    void publishPageState();

    bool onScreen_ = true;
    bool loadFailed_ = false;  // the engine follows a failure with a finish event of its own
    bool errorPageNext_ = false;     // the next load is the engine's error page for a failure
    bool showingErrorPage_ = false;  // the load under way is that error page
    bool proxyRefused_ = false;      // the identity's proxy refused the load under way (407)
    bool proxyCredentialsOffered_ = false;  // in the load under way
    MainLoopTasks::Handle timeout_ = 0;
    MainLoopTasks tasks_;
};

}  // namespace kivo
