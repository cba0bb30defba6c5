#pragma once
// How a page should see the device an identity's user agent names. WebKitGTK on Linux
// reports its own platform, no touch and a desktop screen whatever the user agent says;
// shops' mobile pages and risk checks notice the mismatch.
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct NavigatorProfile {
    std::string platform;    // navigator.platform
    std::string vendor;      // navigator.vendor
    int maxTouchPoints = 0;  // navigator.maxTouchPoints
    bool touchEvents = false;   // ontouchstart and friends, TouchEvent
    bool mobileScreen = false;  // coarse pointer, no hover, screen = the view, portrait orientation
    friend bool operator==(const NavigatorProfile&, const NavigatorProfile&) = default;
};

// Nothing for a user agent that names no known device: the engine's own values stay.
std::optional<NavigatorProfile> navigatorProfileFor(std::string_view userAgent);

// A script for document start in every frame that presents `profile` to the page.
std::string navigatorScript(const NavigatorProfile& profile);

}  // namespace kivo
