/*
 * Turns typed proxy text into a ProxyAddress of scheme, optional user and password, host and port,
 * or into the text of the first problem found. Checks run in a fixed order (scheme, whitespace,
 * path, credentials, host, port), so input with several faults reports the earliest. The text
 * methods render an address back with its credentials percent-encoded, masked or left out.
 */
#include "model/proxy_address.h"

#include "model/text.h"

namespace kivo {

namespace {

constexpr std::size_t kSocksCredentialLimit = 255;  // one length byte each in SOCKS5

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Folds ASCII letters only; every byte outside A to Z passes unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Any "%" not followed by two hex digits rejects the whole text. Example: "p%40ss" gives "p@ss",
// while "50%" or "%zz" gives nullopt.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        const int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

// Everything but the unreserved characters is encoded, so ":" and "@" in a password survive.
std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
            continue;
        }
        // Example: "@" is byte 0x40, so it becomes "%40"; the bytes of a UTF-8 character are
        // encoded one by one.
        const auto byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 0xF]);
    }
    return out;
}

bool validHostName(std::string_view host) {
    if (host.empty()) return false;
    // The bracketed part may hold only hex digits, ":" and "."; "[::]" is the shortest accepted.
    if (host.front() == '[') {  // an IPv6 literal
        if (host.size() < 4 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (hexValue(c) < 0 && c != ':' && c != '.') return false;
        return true;
    }
    if (host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!isAsciiAlnum(c) && c != '-' && c != '.' && c != '_') return false;
    return true;
}

std::optional<int> parsePort(std::string_view digits) {
    // At most five digits keeps the int from overflowing; 0 and 65536 to 99999 are then rejected.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

const char* schemeName(ProxyScheme scheme) { return scheme == ProxyScheme::socks5 ? "socks5" : "http"; }

}  // namespace

std::string ProxyAddress::withoutCredentials() const {
    return std::string(schemeName(scheme)) + "://" + host + ":" + std::to_string(port);
}

std::string ProxyAddress::text() const {
    if (!hasCredentials()) return withoutCredentials();
    return std::string(schemeName(scheme)) + "://" + percentEncoded(user) + ":" + percentEncoded(password) + "@" +
           host + ":" + std::to_string(port);
}

// Only the password is masked; the user stays readable, still percent-encoded.
std::string ProxyAddress::maskedText() const {
    if (!hasCredentials()) return withoutCredentials();
    return std::string(schemeName(scheme)) + "://" + percentEncoded(user) + ":" + kProxyPasswordMask + "@" + host +
           ":" + std::to_string(port);
}

std::variant<ProxyAddress, std::string> parseProxyAddress(std::string_view typed) {
    const std::string trimmed = trimWhitespaceAndNewlines(typed);
    std::string_view text = trimmed;
    if (text.empty()) return std::string(proxytext::empty);

    ProxyAddress address;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::string(proxytext::scheme);
    const std::string_view scheme = text.substr(0, schemeEnd);
    if (equalsIgnoringCase(scheme, "socks5")) address.scheme = ProxyScheme::socks5;
    else if (equalsIgnoringCase(scheme, "http")) address.scheme = ProxyScheme::http;
    else return std::string(proxytext::scheme);
    text.remove_prefix(schemeEnd + 3);

    // Whitespace anywhere after the scheme is refused; a multi-byte UTF-8 character is stepped
    // over whole, and a byte that does not decode is stepped over alone.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c;
        const std::size_t len = decodeUtf8At(text, i, c);
        if (len > 0 && isWhitespaceOrNewline(c)) return std::string(proxytext::spaces);
        if (len > 1) i += len - 1;
    }
    // One closing slash is forgiven; a path, a query or a fragment is not.
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    if (text.find_first_of("/?#") != std::string_view::npos) return std::string(proxytext::path);

    // The last "@" ends the credentials: an unencoded "@" in a password still parses.
    if (const auto at = text.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = text.substr(0, at);
        text.remove_prefix(at + 1);
        const auto colon = credentials.find(':');
        // The first ":" splits user from password, so "u:p:w" gives password "p:w"; an empty user
        // is refused, an empty password is not.
        if (colon == std::string_view::npos || colon == 0) return std::string(proxytext::credentials);
        auto user = percentDecoded(credentials.substr(0, colon));
        auto password = percentDecoded(credentials.substr(colon + 1));
        if (!user || !password) return std::string(proxytext::escape);
        // The SOCKS5 limit applies to the decoded byte lengths; http credentials have no limit
        // here.
        if (address.scheme == ProxyScheme::socks5 &&
            (user->size() > kSocksCredentialLimit || password->size() > kSocksCredentialLimit))
            return std::string(proxytext::credentialsTooLong);
        address.user = std::move(*user);
        address.password = std::move(*password);
    }

    // The port follows the last ":" outside an IPv6 literal's brackets.
    const auto closeBracket = text.rfind(']');
    const auto colon = text.rfind(':');
    // Example: "[::1]:1080" has its last ":" after "]", giving host "[::1]" and port 1080; "[::1]"
    // alone has its last ":" inside the brackets, so it reports a missing port once the host
    // checks out.
    if (colon == std::string_view::npos || (closeBracket != std::string_view::npos && colon < closeBracket)) {
        if (!validHostName(text)) return std::string(proxytext::host);
        return std::string(proxytext::portMissing);
    }
    const std::string_view host = text.substr(0, colon);
    if (!validHostName(host)) return std::string(proxytext::host);
    const std::string_view portText = text.substr(colon + 1);
    if (portText.empty()) return std::string(proxytext::portMissing);
    const auto port = parsePort(portText);
    // Non-digits, more than five digits, 0 or a value above 65535 all report the range error.
    if (!port) return std::string(proxytext::portRange);
    address.host = std::string(host);
    address.port = *port;
    return address;
}

// A stored text that no longer parses is treated like no address.
std::optional<ProxyAddress> storedProxyAddress(const std::optional<std::string>& stored) {
    if (!stored) return std::nullopt;
    auto parsed = parseProxyAddress(*stored);
    if (auto* address = std::get_if<ProxyAddress>(&parsed)) return std::move(*address);
    return std::nullopt;
}

}  // namespace kivo
