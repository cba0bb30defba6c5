#include "browser/page_request.h"

#include <glib.h>

#include "model/text.h"

namespace kivo {

namespace {

bool hasCharacterToEncode(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return true;
        if (std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> parseAbsoluteURL(std::string_view text) {
    if (text.empty() || hasCharacterToEncode(text)) return std::nullopt;
    const std::string owned(text);
    // Escapes stay as written: decoding them would turn "%2B" into "+", which servers read
    // as a space in a query.
    GUri* uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (!uri) return std::nullopt;
    const std::string scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    std::optional<std::string> result;
    if ((scheme != "http" && scheme != "https") || (host && *host)) {
        char* canonical = g_uri_to_string(uri);
        result = canonical;
        g_free(canonical);
    }
    g_uri_unref(uri);
    return result;
}

std::string withDefaultScheme(std::string text) {
    if (text.find("://") == std::string::npos) text.insert(0, "https://");
    return text;
}

std::optional<PageRequest> pageRequestFor(std::string_view text) {
    std::string trimmed = trimWhitespaceAndNewlines(text);
    if (trimmed.empty()) trimmed = kBlankPage;
    if (trimmed == kBlankPage) return PageRequest{std::string(kBlankPage)};
    auto url = parseAbsoluteURL(withDefaultScheme(std::move(trimmed)));
    if (!url) return std::nullopt;
    return PageRequest{std::move(*url)};
}

}  // namespace kivo
