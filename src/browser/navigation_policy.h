#pragma once
// Whether the page may follow a navigation, opens it in place or hands it to another app.
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// The scheme of a URL in lower case; empty when the text starts with no scheme.
std::string urlScheme(std::string_view url);

// Schemes that stay in the web view: http, https, about, data and blob.
bool isInViewScheme(std::string_view lowerCaseScheme);

enum class NavigationDecision {
    Allow,                    // let the web view go on
    Cancel,                   // stop it and do nothing more (local files)
    CancelAndLoadInPlace,     // a new-window http(s) link: open it in this same view
    CancelAndOpenExternally,  // another app's scheme: offer it to that app
};

// `url` is absent when the action carries no address; `wantsNewWindow` when it has no
// target frame (a link or script asking for a new window).
NavigationDecision decideNavigation(const std::optional<std::string>& url, bool wantsNewWindow);

}  // namespace kivo
