#pragma once
// What happens when a page asks to open an address in another app. Pages may not launch
// programs on their own: the user is asked first, and only where some app handles the scheme.
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct ExternalAppPrompt {
    std::string title;    // "打开外部应用？"
    std::string message;  // names the scheme
    std::string cancelLabel;
    std::string openLabel;
    friend bool operator==(const ExternalAppPrompt&, const ExternalAppPrompt&) = default;
};

ExternalAppPrompt externalAppPrompt(std::string_view scheme);

// The question to ask before handing `url` over, or nothing when nothing is to be shown:
// no app handles the scheme, or the URL names a local file (never handed over).
std::optional<ExternalAppPrompt> externalAppConsent(std::string_view url, bool someAppHandlesScheme);

}  // namespace kivo
