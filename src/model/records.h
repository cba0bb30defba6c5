#pragma once
// The four stored records. Plain values, compared field by field in field order.
#include <optional>
#include <string>
#include <vector>

#include "model/date.h"
#include "model/uuid.h"

namespace kivo {

// The empty page: the default home address, and never saved as a last page.
inline constexpr const char* kBlankPage = "about:blank";

struct BrowserProfile {
    Uuid id;
    std::string name;
    std::string userAgent;
    std::string homeURL;
    std::optional<std::string> lastURL;
    std::string tint;
    Date createdAt;
    std::optional<Uuid> groupID;
    std::string note;
    std::optional<Date> lastUsedAt;
    // The identity's own proxy as ProxyAddress::text() writes it; absent: no proxy of its own.
    std::optional<std::string> proxy;

    // A new identity, not yet in any list: "身份 <index>", a random pool user agent,
    // the palette tint at (index - 1) mod 7, created now. index must be at least 1.
    static BrowserProfile make(int index, const std::string& homeURL,
                               const std::optional<Uuid>& groupID, const std::string& note);

    // The address the identity's page opens with: its last page unless that is
    // missing, empty or "about:blank", else its home address.
    const std::string& launchURL() const;

    friend bool operator==(const BrowserProfile&, const BrowserProfile&) = default;
};

struct IdentityGroup {
    Uuid id;
    std::string name;
    std::string color;  // "#RRGGBB"

    // The four built-in groups; made once per process with fresh ids.
    static const std::vector<IdentityGroup>& defaults();

    friend bool operator==(const IdentityGroup&, const IdentityGroup&) = default;
};

struct WebShortcut {
    std::string id;
    std::string title;
    std::string symbol;  // symbol image name, e.g. "house.fill"
    std::string url;     // empty means not set

    static const std::vector<WebShortcut>& defaults();

    friend bool operator==(const WebShortcut&, const WebShortcut&) = default;
};

struct AddressEntry {
    Uuid id;
    std::string contact;
    std::string phone;
    std::string province;
    std::string city;
    std::string area;
    std::string street;
    std::string label;

    friend bool operator==(const AddressEntry&, const AddressEntry&) = default;
};

}  // namespace kivo
