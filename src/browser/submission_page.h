#pragma once
// Which page a batch submission opens for an identity, and what counts as that identity's
// login. The submission script takes its login token from the page's "mstoken" cookie or
// from a "mstoken" or "token" parameter of the page's address, so another identity must
// never be sent to the on-screen identity's address with its token in it: the address would
// go to the wrong account.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace kivo {

// The address with every "token" and "mstoken" parameter removed, from the query and from
// a query-like fragment ("#/address?token=…"), names compared after percent-decoding and
// case-sensitively, as the script reads them. Everything else stays as written; a query or
// fragment left empty loses its "?" or "#".
std::string withoutLoginTokens(std::string_view url);

// Whether two http(s) addresses are on the same host: equal host names (ignoring case) and
// equal ports (a missing port is the scheme's default).
bool onSameHost(std::string_view a, std::string_view b);

// The page to submit from for the identity: its own last page when that is on the same host
// as the page on screen, else the page on screen without login tokens. Nothing when the page
// on screen is not an http(s) address with a host (there is no shop to submit to).
std::optional<std::string> submissionPageFor(const BrowserProfile& identity, std::string_view pageOnScreen);

// A cookie as the login check sees it.
struct CookieFacts {
    std::string name;
    std::string value;
    bool httpOnly = false;
};
inline constexpr const char* kLoginCookieName = "mstoken";
// Whether the cookies hold a login the submission script can use: a non-empty "mstoken"
// the page can read (not HttpOnly).
bool holdsLogin(const std::vector<CookieFacts>& cookies);

}  // namespace kivo
