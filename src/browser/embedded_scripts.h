#pragma once
// Page scripts kept as JavaScript files in src/browser/, embedded at build time.
namespace kivo::embedded {
extern const char* const shopAddressScript;
extern const char* const pasteIntoPageScript;
extern const char* const navigatorProfileScript;
}  // namespace kivo::embedded
