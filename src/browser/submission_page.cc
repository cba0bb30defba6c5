/*
 * Removes login-token parameters from page addresses, compares addresses by host and port, chooses
 * the page an identity submits from, and checks cookies for a login the page can read.
 * withoutLoginTokens cuts the fragment off first, then filters the query on "&" and the fragment
 * on "?" and "&" through withoutTokenSegments, which asks isLoginTokenName about each segment.
 * onSameHost and submissionPageFor both rest on hostPortOf, which parses with GLib's GUri and
 * fills in the scheme's default port.
 */
#include "browser/submission_page.h"

#include <glib.h>

#include <algorithm>

#include "browser/page_request.h"

namespace kivo {

namespace {

// The name is everything before the first "=", so a bare "token" counts too. It is percent-decoded
// first, so "%74oken=1" matches, and the raw name is compared when decoding gives nothing.
bool isLoginTokenName(std::string_view segment) {
    const std::string name(segment.substr(0, segment.find('=')));
    g_autofree char* decoded = g_uri_unescape_string(name.c_str(), nullptr);
    const std::string_view n = decoded ? std::string_view(decoded) : std::string_view(name);
    return n == "token" || n == "mstoken";
}

// Drops the login-token parameters from a run of parameters separated by `separators`. A
// kept segment right after dropped ones takes the place of the first dropped one: no
// separator at the start, and a "?" when one was dropped, so "/a?token=1&b=2" becomes
// "/a?b=2" and "token=1&b=2" becomes "b=2".
std::string withoutTokenSegments(std::string_view text, std::string_view separators) {
    struct Segment {
        char separator;  // 0 for the first
        std::string_view text;
    };
    std::vector<Segment> segments;
    std::size_t start = 0;
    char separator = 0;
    // The loop runs one past the end so the last segment is pushed too; empty segments from "&&"
    // are kept as written.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            segments.push_back({separator, text.substr(start, i - start)});
            if (i < text.size()) separator = text[i];
            start = i + 1;
        }
    }
    std::string out;
    std::optional<char> runStart;  // the separator of the first dropped segment of this run
    bool runHadQuestion = false;
    for (const auto& s : segments) {
        if (!s.text.empty() && isLoginTokenName(s.text)) {
            if (!runStart) runStart = s.separator;
            runHadQuestion = runHadQuestion || s.separator == '?';
            continue;
        }
        char own = s.separator;
        // Tracing "/a?token=1&b=2": the segments are (none, "/a"), ('?', "token=1") and ('&',
        // "b=2"). The dropped one sets runStart to '?', so "b=2" takes '?' instead of its own '&'.
        // Dropped segments at the very end leave no separator behind.
        if (runStart) own = *runStart == 0 ? 0 : (runHadQuestion || own == '?' ? '?' : *runStart);
        if (own) out += own;
        out += s.text;
        runStart.reset();
        runHadQuestion = false;
    }
    return out;
}

struct HostPort {
    std::string host;
    int port = -1;
};

std::optional<HostPort> hostPortOf(std::string_view url) {
    const std::string owned(url);
    GUri* uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (!uri) return std::nullopt;
    std::optional<HostPort> result;
    const std::string scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    if ((scheme == "http" || scheme == "https") && host && *host) {
        g_autofree char* lower = g_ascii_strdown(host, -1);
        const int port = g_uri_get_port(uri);
        result = HostPort{lower, port >= 0 ? port : (scheme == "https" ? 443 : 80)};
    }
    g_uri_unref(uri);
    return result;
}

}  // namespace

std::string withoutLoginTokens(std::string_view url) {
    // The fragment is split off first so that a "?" inside it is not taken for the start of the
    // query.
    const std::size_t hash = url.find('#');
    const std::string_view beforeFragment = url.substr(0, hash);
    const std::size_t question = beforeFragment.find('?');

    std::string out(beforeFragment.substr(0, question));
    if (question != std::string_view::npos) {
        // "/p?token=1" leaves an empty query and loses its "?", ending as "/p"; "/p?" keeps its
        // "?".
        const std::string query = withoutTokenSegments(beforeFragment.substr(question + 1), "&");
        // An empty query that was written empty stays; one emptied here goes.
        if (!query.empty() || question + 1 == beforeFragment.size()) out += "?" + query;
    }
    if (hash != std::string_view::npos) {
        const std::string_view fragment = url.substr(hash + 1);
        // "#/cart?mstoken=a" becomes "#/cart", while "#mstoken=a" loses its "#" as well.
        const std::string kept = withoutTokenSegments(fragment, "?&");
        if (!kept.empty() || fragment.empty()) out += "#" + kept;
    }
    return out;
}

bool onSameHost(std::string_view a, std::string_view b) {
    const auto x = hostPortOf(a);
    const auto y = hostPortOf(b);
    // An address that fails to parse or is not http(s) makes this false, even for two identical
    // strings.
    return x && y && x->host == y->host && x->port == y->port;
}

std::optional<std::string> submissionPageFor(const BrowserProfile& identity, std::string_view pageOnScreen) {
    if (!hostPortOf(pageOnScreen)) return std::nullopt;
    // The identity's last page is returned as stored, tokens included; only the on-screen address
    // is stripped.
    if (identity.lastURL && onSameHost(*identity.lastURL, pageOnScreen)) return *identity.lastURL;
    return withoutLoginTokens(pageOnScreen);
}

bool holdsLogin(const std::vector<CookieFacts>& cookies) {
    return std::any_of(cookies.begin(), cookies.end(), [](const CookieFacts& c) {
        return c.name == kLoginCookieName && !c.value.empty() && !c.httpOnly;
    });
}

}  // namespace kivo
