#pragma once
// Turning a piece of text into the request for one page: every load the browser starts
// on its own goes through here.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"

namespace kivo {


// A plain GET for one absolute URL with the default cache rules. WebKitGTK has no
// per-request timeout, so the browser stops a navigation still unfinished after `kTimeout`.
struct PageRequest {
    static constexpr std::chrono::seconds kTimeout{60};
    std::string url;
    friend bool operator==(const PageRequest&, const PageRequest&) = default;
};

// Parses an absolute URL strictly; nothing when the text is not one. Spaces, control
// characters and the characters " < > \ ^ ` { | } must be percent-encoded; http and https
// need a host. Returns the URL in its canonical text form.
std::optional<std::string> parseAbsoluteURL(std::string_view text);

// The text with "https://" in front when it holds no "://" anywhere: how every typed or
// stored address without a scheme is completed.
std::string withDefaultScheme(std::string text);

// Trims the text; empty text is the blank page; text without "://" anywhere gets "https://"
// in front (the blank page excepted, compared case-sensitively). Nothing when the result
// does not parse.
std::optional<PageRequest> pageRequestFor(std::string_view text);

}  // namespace kivo
