#pragma once
// How an imported backup joins the records already in a home, without a store or disk:
// identities with new ids are added at the end; identities whose id is already there are
// replaced in place when the user agreed, else left as they are; groups, shortcuts and
// addresses are merged without duplicates.
#include <set>
#include <string>
#include <vector>

#include "model/records.h"

namespace kivo::backup {

struct RecordLists {
    std::vector<BrowserProfile> profiles;
    std::vector<IdentityGroup> groups;
    std::vector<WebShortcut> shortcuts;
    std::vector<AddressEntry> addresses;
};

struct MergeResult {
    RecordLists lists;
    std::set<Uuid> added;     // identities new to the home
    std::set<Uuid> replaced;  // identities whose record and website data are replaced
    std::set<Uuid> kept;      // identities already there and left alone
};

// The imported identities whose id the home already has: "替换 N 个已有身份？" asks about them.
std::size_t countExisting(const std::vector<BrowserProfile>& current, const std::vector<BrowserProfile>& imported);

// Rules:
// - identities: by id, as above; imported identities take `homeURL` (the home's shared one)
//   and keep their remembered page; a group they name is mapped to the group it merged into.
// - groups: an imported group is the same as a home group with the same id or, failing
//   that, the same name (every home makes its own "常用", "工作" … with new ids); other
//   groups are added at the end.
// - shortcuts: by id; a home shortcut without an address takes the imported address;
//   shortcuts with new ids are added at the end.
// - addresses: an imported address with an id the home has, or with the same contents as
//   one the home has (all fields but the id), is not added again.
MergeResult mergeBackup(const RecordLists& current, const RecordLists& imported, const std::string& homeURL,
                        bool replaceExisting);

}  // namespace kivo::backup
