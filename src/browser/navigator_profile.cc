#include "browser/navigator_profile.h"

#include "browser/embedded_scripts.h"
#include "browser/page_scripts.h"

namespace kivo {

namespace {

bool has(std::string_view ua, std::string_view word) { return ua.find(word) != std::string_view::npos; }

std::string vendorFor(std::string_view ua) {
    // Every browser on iOS runs on WebKit and reports Apple; Chrome elsewhere reports Google.
    if (has(ua, "iPhone") || has(ua, "iPad")) return "Apple Computer, Inc.";
    if (has(ua, "Firefox/")) return "";
    if (has(ua, "Chrome/")) return "Google Inc.";
    return "Apple Computer, Inc.";
}

}  // namespace

std::optional<NavigatorProfile> navigatorProfileFor(std::string_view ua) {
    NavigatorProfile p;
    p.vendor = vendorFor(ua);
    if (has(ua, "iPhone")) {
        p.platform = "iPhone";
    } else if (has(ua, "iPad")) {
        p.platform = "iPad";
    } else if (has(ua, "Android")) {
        p.platform = "Linux armv81";
    } else if (has(ua, "Windows")) {
        p.platform = "Win32";
        return p;
    } else if (has(ua, "Macintosh")) {
        p.platform = "MacIntel";
        return p;
    } else {
        return std::nullopt;
    }
    p.maxTouchPoints = 5;
    p.touchEvents = true;
    p.mobileScreen = true;
    return p;
}

std::string navigatorScript(const NavigatorProfile& p) {
    const std::string profile = "{platform: " + jsStringLiteral(p.platform) + ", vendor: " + jsStringLiteral(p.vendor) +
                                ", maxTouchPoints: " + std::to_string(p.maxTouchPoints) +
                                ", touch: " + (p.touchEvents ? "true" : "false") +
                                ", mobile: " + (p.mobileScreen ? "true" : "false") + "}";
    return scriptWith(embedded::navigatorProfileScript, "/*PROFILE*/", profile);
}

}  // namespace kivo
