#include "browser/identity_web_view.h"

#include <webkit/webkit.h>

#include "browser/navigator_profile.h"

namespace kivo {

namespace {

WebKitUserContentManager* contentFor(const std::string& userAgent) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (auto profile = navigatorProfileFor(userAgent)) {
        WebKitUserScript* script = webkit_user_script_new(
            navigatorScript(*profile).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }
    return content;
}

}  // namespace

IdentityWebView::IdentityWebView(WebKitNetworkSession* session, const std::string& userAgent) {
    // Settings of its own: a shared one would carry one identity's user agent to another.
    auto settings = GObjectHandle<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_user_agent(settings.get(), userAgent.c_str());
    webkit_settings_set_enable_javascript(settings.get(), TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), TRUE);
    auto content = GObjectHandle<WebKitUserContentManager>::adopt(contentFor(userAgent));
    view_ = GObjectHandle<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, "settings", settings.get(),
                     "user-content-manager", content.get(), nullptr))));
}

IdentityWebView::~IdentityWebView() { webkit_web_view_terminate_web_process(view_.get()); }

std::optional<NavigationRequest> navigationRequestOf(WebKitPolicyDecision* decision, int type) {
    const auto kind = static_cast<WebKitPolicyDecisionType>(type);
    if (kind != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && kind != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return std::nullopt;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    NavigationRequest request;
    if (uri && *uri) request.url = uri;
    request.wantsNewWindow = kind == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    return request;
}

}  // namespace kivo
