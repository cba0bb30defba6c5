/*
 * Turns a URL into a navigation decision. urlScheme extracts a lower-cased scheme, and
 * isInViewScheme checks the five schemes the view shows itself. decideNavigation then tests file
 * first, then outside schemes, then new windows.
 */
#include "browser/navigation_policy.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kivo {

std::string urlScheme(std::string_view url) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        // A bad character yields an empty scheme, as for "a b:c", which decideNavigation then
        // treats like an address without a scheme.
        if (!ok) return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

bool isInViewScheme(std::string_view lowerCaseScheme) {
    static constexpr std::array<std::string_view, 5> kInView = {"http", "https", "about", "data", "blob"};
    return std::find(kInView.begin(), kInView.end(), lowerCaseScheme) != kInView.end();
}

NavigationDecision decideNavigation(const std::optional<std::string>& url, bool wantsNewWindow) {
    if (!url) return NavigationDecision::Allow;
    const std::string scheme = urlScheme(*url);
    // A page never reaches local files: neither shown nor handed to a file viewer.
    if (scheme == "file") return NavigationDecision::Cancel;
    if (!scheme.empty() && !isInViewScheme(scheme)) return NavigationDecision::CancelAndOpenExternally;
    // With no scheme or an in-view one, a load in the same window goes ahead.
    if (!wantsNewWindow) return NavigationDecision::Allow;
    // A web link asking for a new window is loaded in this view instead; other in-view schemes are
    // allowed.
    if (scheme == "http" || scheme == "https") return NavigationDecision::CancelAndLoadInPlace;
    return NavigationDecision::Allow;
}

}  // namespace kivo
