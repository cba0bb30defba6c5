#pragma once
// The identity list's derived content: search, recent use, groups and the flat sequence of
// section headers, rows and buttons that the list view recycles its rows over.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "ui/colors.h"
#include "ui/screen_state.h"

namespace kivo {

class ProfileStore;

using ProfileRefs = std::vector<const BrowserProfile*>;

inline constexpr std::size_t kRecentLimit = 5;

// Identities matching the search text (trimmed, case-insensitive) in name, note, group name
// or last page, in store order.
ProfileRefs filteredProfiles(const ProfileStore& store, std::string_view search);
// At most five of `filtered` with a last-use time, latest first, ties in list order.
ProfileRefs recentProfiles(const ProfileRefs& filtered);
// Those of `filtered` whose group is `groupID` (none matches none).
ProfileRefs profilesIn(const ProfileRefs& filtered, const std::optional<Uuid>& groupID);

// Lower case for search; Latin and other cased scripts.
std::string lowercased(std::string_view text);

// "iPhone UA", "其他 UA", or the note followed by " · iPhone" / " · 其他"; then " · 代理"
// when the identity has a proxy of its own.
std::string rowSubtitle(const BrowserProfile& profile);

// "选择身份" in selection mode, else "身份 <all identities>".
std::string identityListTitle(bool selectionMode, std::size_t profileCount);

enum class ListButton { batchCreate, groupManager, settings };

struct ListEntry {
    enum class Kind { header, groupHeader, row, button };
    Kind kind = Kind::header;
    std::string title;     // header text, group name, identity name or button label
    std::string detail;    // group header: its count; row: its subtitle
    std::string symbol;    // button icon
    Uuid id;               // group header: the group; row: the identity
    std::optional<Rgba> dot;  // group header and row: the group colour
    bool collapsed = false;   // group header
    bool current = false;     // row: the selected identity
    bool selectionMode = false;
    bool ticked = false;      // row in selection mode
    bool loggedOut = false;   // row: known to be logged out of the shop
    ListButton button = ListButton::batchCreate;
    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// Every section of the list, flattened in display order.
std::vector<ListEntry> buildIdentityList(const ProfileStore& store, const ScreenState& state);

}  // namespace kivo
