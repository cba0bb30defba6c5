/*
 * Builds the Chinese consent prompt for a scheme and decides whether it is shown: an empty scheme,
 * `file`, a scheme the view opens itself, or a scheme no app handles gives nothing.
 */
#include "browser/external_app_rule.h"

#include "browser/navigation_policy.h"

namespace kivo {

ExternalAppPrompt externalAppPrompt(std::string_view scheme) {
    return ExternalAppPrompt{
        "打开外部应用？",
        "此网页想用其他应用打开「" + std::string(scheme) + "」链接。",
        "取消",
        "打开",
    };
}

std::optional<ExternalAppPrompt> externalAppConsent(std::string_view url, bool someAppHandlesScheme) {
    const std::string scheme = urlScheme(url);
    if (scheme.empty() || scheme == "file" || isInViewScheme(scheme) || !someAppHandlesScheme)
        return std::nullopt;
    return externalAppPrompt(scheme);
}

}  // namespace kivo
