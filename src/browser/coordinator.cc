#include "browser/coordinator.h"

#include <utility>

#include <webkit/webkit.h>

#include "browser/batch_submit_run.h"
#include "browser/external_app_consent.h"
#include "browser/external_app_rule.h"
#include "browser/glib_handles.h"
#include "browser/identity_web_view.h"
#include "browser/kivo_web_view.h"
#include "browser/load_failure.h"
#include "browser/navigation_policy.h"
#include "browser/page_scripts.h"
#include "browser/proxy_authentication.h"
#include "browser/proxy_route.h"
#include "browser/script_runner.h"
#include "browser/web_engine.h"
#include "model/text.h"

namespace kivo {

namespace {

constexpr double kStartedProgress = 0.15;
constexpr double kDoneProgress = 1.0;
constexpr std::chrono::milliseconds kSelectionReadDelay{150};
constexpr guint kProxyAuthenticationRequired = 407;

std::string currentURI(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

}  // namespace

Coordinator::Coordinator(BrowserBindings& bindings, URLChangeHandler onURLChange, WebEngine& engine,
                         std::shared_ptr<IdentitySession> session)
    : bindings_(bindings), onURLChange_(std::move(onURLChange)), engine_(engine), session_(std::move(session)) {}

Coordinator::~Coordinator() { detach(); }

WebKitWebView* Coordinator::webView() const { return view_ ? view_->webView() : nullptr; }

void Coordinator::attach(KivoWebView* view) {
    view_ = view;
    WebKitWebView* web = view->webView();
    g_signal_connect(web, "load-changed", G_CALLBACK(&Coordinator::onLoadChanged), this);
    g_signal_connect(web, "load-failed", G_CALLBACK(&Coordinator::onLoadFailed), this);
    g_signal_connect(web, "decide-policy", G_CALLBACK(&Coordinator::onDecidePolicy), this);
    g_signal_connect(web, "create", G_CALLBACK(&Coordinator::onCreate), this);
    g_signal_connect(web, "authenticate", G_CALLBACK(&Coordinator::onAuthenticate), this);
    g_signal_connect(webkit_web_view_get_back_forward_list(web), "changed",
                     G_CALLBACK(&Coordinator::onHistoryChanged), this);
}

void Coordinator::detach() {
    if (WebKitWebView* web = webView()) {
        g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(web), this);
        g_signal_handlers_disconnect_by_data(web, this);
    }
    tasks_.cancel(timeout_);
    timeout_ = 0;
    view_ = nullptr;
    session_.reset();
}

void Coordinator::setOnScreen(bool onScreen) {
    onScreen_ = onScreen;
    if (onScreen_) publishPageState();
}

void Coordinator::publishPageState() {
    WebKitWebView* web = webView();
    if (!web) return;
    const bool loading = webkit_web_view_is_loading(web);
    bindings_.isLoading.set(loading);
    bindings_.progress.set(loading ? kStartedProgress : kDoneProgress);
    bindings_.urlText.set(currentURI(web));
    publishHistory();
}

// Page loading.

void Coordinator::load(const std::string& text) {
    if (!webView()) return;
    if (auto request = pageRequestFor(text)) loadRequest(*request);
}

void Coordinator::loadRequest(const PageRequest& request) {
    WebKitWebView* web = webView();
    if (!web) return;
    auto uriRequest = GObjectHandle<WebKitURIRequest>::adopt(webkit_uri_request_new(request.url.c_str()));
    webkit_web_view_load_request(web, uriRequest.get());
    // The engine has no per-request timeout: stop what has not finished in time.
    tasks_.cancel(timeout_);
    timeout_ = tasks_.postAfter(PageRequest::kTimeout, [this] {
        timeout_ = 0;
        if (WebKitWebView* view = webView()) webkit_web_view_stop_loading(view);
    });
}

// Commands.

void Coordinator::execute(const NavCommand& command) {
    std::visit(
        [this](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            WebKitWebView* web = webView();
            if constexpr (std::is_same_v<C, nav::LoadURL>) {
                load(c.url);
            } else if constexpr (std::is_same_v<C, nav::AddAddress>) {
                addAddress(c.entry, bindings_.addressResult);
            } else if constexpr (std::is_same_v<C, nav::PasteClipboard>) {
                pasteClipboard(c.text, bindings_.addressResult);
            } else if constexpr (std::is_same_v<C, nav::Back>) {
                if (web && webkit_web_view_can_go_back(web)) webkit_web_view_go_back(web);
            } else if constexpr (std::is_same_v<C, nav::Forward>) {
                if (web && webkit_web_view_can_go_forward(web)) webkit_web_view_go_forward(web);
            } else if constexpr (std::is_same_v<C, nav::Reload>) {
                if (web) webkit_web_view_reload(web);
            } else if constexpr (std::is_same_v<C, nav::Clear>) {
                clear();
            }
        },
        command);
}

void Coordinator::clear() {
    if (!webView() || !session_) return;
    // Cookies, storage and caches go; the folders stay because this view keeps using them.
    IdentitySession::clearWebsiteData(session_, [this, alive = tasks_.lifetime()] {
        if (alive.expired()) return;
        if (auto blank = pageRequestFor(kBlankPage)) loadRequest(*blank);
    });
}

// Both page scripts end in exactly one message. The result signal belongs to the screen,
// which outlives every view, so a late answer may still be told after this view is gone.
void Coordinator::addAddress(const AddressEntry& entry, ResultSignal& result) {
    WebKitWebView* web = webView();
    if (!web) {
        result.emit(kPageNotReadyMessage);
        return;
    }
    std::optional<Uuid> identity;
    if (session_) identity = session_->id();
    runPageScript(web, shopAddressScript(entry), kPageScriptTimeoutSeconds,
                  [&result, &bindings = bindings_, identity](ScriptOutcome outcome) {
                      result.emit(addressResultMessage(outcome));
                      if (identity) bindings.addressSubmitted.emit(*identity, submissionResultOf(outcome));
                  });
}

void Coordinator::pasteClipboard(const std::string& text, ResultSignal& result) {
    WebKitWebView* web = webView();
    if (!web) {
        result.emit(kPageNotReadyMessage);
        return;
    }
    runPageScript(web, pasteIntoPageScript(text), kPageScriptTimeoutSeconds,
                  [&result](ScriptOutcome outcome) { result.emit(pasteResultMessage(outcome)); });
}

// Navigation events. Each writes the bindings on a later main-loop turn, in arrival order.

void Coordinator::onLoadChanged(WebKitWebView* web, int event, Coordinator* self) {
    switch (static_cast<WebKitLoadEvent>(event)) {
    case WEBKIT_LOAD_STARTED:
        self->loadFailed_ = false;
        self->proxyRefused_ = false;
        self->proxyCredentialsOffered_ = false;
        self->showingErrorPage_ = std::exchange(self->errorPageNext_, false);
        self->tasks_.post([self] {
            if (!self->onScreen_) return;
            self->bindings_.isLoading.set(true);
            self->bindings_.progress.set(kStartedProgress);
            if (WebKitWebView* view = self->webView()) self->bindings_.urlText.set(currentURI(view));
        });
        break;
    case WEBKIT_LOAD_FINISHED: {
        if (self->loadFailed_) break;  // the failure already ended the loading state
        self->tasks_.cancel(self->timeout_);
        self->timeout_ = 0;
        const std::string finished = currentURI(web);
        // The engine's error page stands for a failed load: it is no page to come back to.
        const bool report = !std::exchange(self->showingErrorPage_, false);
        self->tasks_.post([self, finished, report] {
            if (self->onScreen_) {
                self->bindings_.isLoading.set(false);
                self->bindings_.progress.set(kDoneProgress);
                self->publishHistory();
                self->bindings_.urlText.set(finished);
            }
            // A page finished in the background is still the identity's last page.
            if (report && !finished.empty() && finished != kBlankPage && self->onURLChange_) self->onURLChange_(finished);
        });
        break;
    }
    default:
        break;
    }
}

int Coordinator::onLoadFailed(WebKitWebView* web, int event, const char* uri, GError* error, Coordinator* self) {
    // Before or after commit alike the loading line ends and nothing is reported as the
    // identity's last page; a load that showed nothing puts the address back to the page
    // still on screen and says why.
    self->loadFailed_ = true;
    self->tasks_.cancel(self->timeout_);
    self->timeout_ = 0;
    LoadFailure failure;
    failure.beforeCommit = static_cast<WebKitLoadEvent>(event) != WEBKIT_LOAD_COMMITTED;
    failure.failingURL = uri ? uri : "";
    if (WebKitBackForwardListItem* shown = webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(web)))
        failure.shownURL = webkit_back_forward_list_item_get_uri(shown);
    failure.reason = error ? error->message : "";
    // The refusal was turned away in the response decision; it is the proxy's failure.
    const bool proxyRefused = std::exchange(self->proxyRefused_, false);
    if (proxyRefused) {
        failure.kind = LoadFailureKind::Failed;
        failure.reason = kProxyRefusedReason;
        g_warning("Loading %s failed: %s", failure.failingURL.c_str(), failure.reason.c_str());
    } else if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        failure.kind = LoadFailureKind::Stopped;
    } else {
        failure.kind = error && error->domain == WEBKIT_POLICY_ERROR ? LoadFailureKind::TurnedAway : LoadFailureKind::Failed;
        g_warning("Loading %s failed: %s", failure.failingURL.c_str(), failure.reason.c_str());
    }
    failure.throughProxy = self->session_ && self->session_->proxy().has_value();
    const LoadFailureOutcome outcome = loadFailureOutcome(failure);
    // The engine loads its error page right after this handler returns FALSE.
    self->errorPageNext_ = outcome.engineErrorPage;
    self->tasks_.post([self, outcome] {
        if (!self->onScreen_) return;
        self->endLoading();
        if (outcome.urlText) self->bindings_.urlText.set(*outcome.urlText);
        if (outcome.notice) self->bindings_.loadFailed.emit(*outcome.notice);
    });
    if (outcome.engineErrorPage && proxyRefused) {
        // The engine makes no page for a load turned away; this one stands in for it.
        webkit_web_view_load_alternate_html(web, proxyRefusalPage(failure.failingURL).c_str(), failure.failingURL.c_str(),
                                            nullptr);
        return TRUE;
    }
    return outcome.engineErrorPage ? FALSE : TRUE;  // otherwise the page stays as it was
}

void Coordinator::endLoading() {
    bindings_.isLoading.set(false);
    bindings_.progress.set(kDoneProgress);
}

void Coordinator::onHistoryChanged(void*, void*, void*, Coordinator* self) {
    self->tasks_.post([self] { self->publishHistory(); });
}

void Coordinator::publishHistory() {
    WebKitWebView* web = webView();
    if (!web || !onScreen_) return;
    bindings_.canGoBack.set(webkit_web_view_can_go_back(web));
    bindings_.canGoForward.set(webkit_web_view_can_go_forward(web));
}

// Navigation policy.

int Coordinator::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type, Coordinator* self) {
    if (static_cast<WebKitPolicyDecisionType>(type) == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return self->decideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
    const std::optional<NavigationRequest> request = navigationRequestOf(decision, type);
    if (!request) return FALSE;
    self->followNavigation(request->url, request->wantsNewWindow, decision);
    return TRUE;
}

void* Coordinator::onCreate(WebKitWebView*, WebKitNavigationAction* action, Coordinator* self) {
    // A scripted window.open() asks here rather than in decide-policy; the same rule applies
    // and no second view is ever made.
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::optional<std::string> url;
    if (uri && *uri) url = uri;
    self->followNavigation(url, true, nullptr);
    return nullptr;
}

void Coordinator::followNavigation(const std::optional<std::string>& url, bool wantsNewWindow,
                                   WebKitPolicyDecision* decision) {
    const NavigationDecision verdict = decideNavigation(url, wantsNewWindow);
    // The engine gets its answer before any follow-up starts.
    if (decision) {
        if (verdict == NavigationDecision::Allow) webkit_policy_decision_use(decision);
        else webkit_policy_decision_ignore(decision);
    }
    switch (verdict) {
    case NavigationDecision::CancelAndLoadInPlace:
        tasks_.post([this, target = *url] {
            if (auto request = pageRequestFor(target)) loadRequest(*request);
        });
        break;
    case NavigationDecision::CancelAndOpenExternally:
        openExternally(*url);
        break;
    case NavigationDecision::Allow:
    case NavigationDecision::Cancel:
        break;
    }
}

void Coordinator::openExternally(const std::string& url) {
    tasks_.post([this, url] {
        ExternalAppLauncher& launcher = engine_.launcher();
        auto prompt = externalAppConsent(url, launcher.canOpen(urlScheme(url)));
        if (!prompt) return;
        GtkWidget* anchor = view_ ? GTK_WIDGET(view_->gobj()) : nullptr;
        askToOpenExternally(anchor, *prompt, [launcher = &launcher, url] { launcher->open(url); });
    });
}

// The identity's proxy: its questions and its refusals.

bool Coordinator::decideResponse(WebKitResponsePolicyDecision* decision) {
    // The proxy's refusal of a page (a tunnel's refusal arrives as an empty download) ends
    // the load as a failure with an error page, not as a page or a download.
    const bool refusal = session_ && session_->proxy() &&
                         webkit_response_policy_decision_is_main_frame_main_resource(decision) &&
                         webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(decision)) ==
                             kProxyAuthenticationRequired;
    if (!refusal) return false;  // the engine's own choice
    proxyRefused_ = true;
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return true;
}

int Coordinator::onAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, Coordinator* self) {
    return answerProxyAuthentication(request, self->session_.get(), self->proxyCredentialsOffered_, self->proxyRefused_);
}

// Selection menu.

void Coordinator::handleLongPress(double x, double y) {
    if (!view_) return;
    tasks_.postAfter(kSelectionReadDelay, [this, x, y] {
        if (!view_) return;
        evaluatePageScript(view_->webView(), KivoWebView::kReadSelectionScript,
                           [this, x, y, alive = tasks_.lifetime()](std::optional<std::string> text) {
                               if (alive.expired() || !view_) return;
                               const std::string selection = trimWhitespaceAndNewlines(text.value_or(""));
                               if (!selection.empty()) view_->presentChineseMenu(x, y, selection);
                           });
    });
}

}  // namespace kivo
