/*
 * Decides what submitted address-field text becomes (a page load, a web search or nothing), and
 * derives the host label shown when the field is not being edited. navigateResult trims the text
 * and lets about:blank through. It sends search-like text to kWebSearchPrefix with the text
 * percent-encoded, and hands the rest to withDefaultScheme and parseAbsoluteURL.
 */
#include "ui/address_bar.h"

#include <glib.h>

#include "browser/page_request.h"
#include "model/text.h"

namespace kivo {

namespace {

bool holdsWhitespace(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        // GLib returns (gunichar)-1 for invalid bytes and -2 for a sequence cut short. Either way
        // one byte is skipped, so the scan still reaches the end.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            ++p;  // not UTF-8: counts as a plain character
            continue;
        }
        if (isWhitespaceOrNewline(static_cast<char32_t>(c))) return true;
        p = g_utf8_next_char(p);
    }
    return false;
}

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

bool isSearchText(std::string_view trimmed) {
    if (holdsWhitespace(trimmed)) return true;
    // With no slash, find returns npos and substr keeps the whole text.
    const std::string_view head = trimmed.substr(0, trimmed.find('/'));
    if (head.find('.') != std::string_view::npos || head.find(':') != std::string_view::npos) return false;
    // localhost in any ASCII case counts as an address, although it has neither mark.
    return !equalsIgnoringASCIICase(head, "localhost");
}

std::string percentEncodeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Only the unreserved set passes through. Every other byte, UTF-8 bytes included, becomes
        // %XX; a space, for example, becomes %20.
        if (g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::optional<NavigateResult> navigateResult(std::string_view urlText) {
    std::string text = trimWhitespaceAndNewlines(urlText);
    if (text.empty()) return std::nullopt;
    // Handled before the search test and loaded with urlText none, so the field keeps the typed
    // text.
    if (text == kBlankPage) return NavigateResult{std::nullopt, nav::LoadURL{std::string(kBlankPage)}};
    if (isSearchText(text)) {
        std::string search = std::string(kWebSearchPrefix) + percentEncodeQueryValue(text);
        return NavigateResult{search, nav::LoadURL{search}};
    }
    // Web addresses without a host are refused here, so no text reaches the search by that road.
    auto url = parseAbsoluteURL(withDefaultScheme(std::move(text)));
    // Text that still does not parse as an absolute URL changes nothing.
    if (!url) return std::nullopt;
    return NavigateResult{*url, nav::LoadURL{*url}};
}

std::string hostText(std::string_view urlText) {
    const std::string trimmed = trimWhitespaceAndNewlines(urlText);
    if (trimmed.empty()) return std::string(kEmptyHostText);
    GUri* uri = g_uri_parse(trimmed.c_str(), G_URI_FLAGS_NONE, nullptr);
    // When GLib cannot parse the text, for example when it has no scheme, the trimmed text itself
    // is the label.
    if (!uri) return trimmed;
    const char* host = g_uri_get_host(uri);
    // A URI whose host is missing or empty, such as about:blank, also falls back to the trimmed
    // text.
    std::string result = host && *host ? std::string(host) : trimmed;
    g_uri_unref(uri);
    return result;
}

}  // namespace kivo
