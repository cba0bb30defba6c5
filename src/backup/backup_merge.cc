/*
 * Merges an imported backup's record lists into a copy of the home's lists and reports which
 * identity ids were added, replaced or kept. Groups are resolved first into a map from each
 * imported group id to the group it lands on, and that map rewrites each imported identity's group
 * before identities are matched by id. Shortcuts and addresses are then checked against the
 * growing output, so duplicates inside the backup itself collapse too.
 */
#include "backup/backup_merge.h"

#include <algorithm>
#include <map>

namespace kivo::backup {

// Counts each matching id once, however often the backup repeats it: home {A, B} and imported {A,
// A, C} give 1.
std::size_t countExisting(const std::vector<BrowserProfile>& current, const std::vector<BrowserProfile>& imported) {
    std::set<Uuid> ids;
    for (const auto& p : current) ids.insert(p.id);
    std::set<Uuid> counted;
    for (const auto& p : imported)
        if (ids.count(p.id)) counted.insert(p.id);
    return counted.size();
}

namespace {
bool sameContents(const AddressEntry& a, const AddressEntry& b) {
    return a.contact == b.contact && a.phone == b.phone && a.province == b.province && a.city == b.city &&
           a.area == b.area && a.street == b.street && a.label == b.label;
}
}  // namespace

MergeResult mergeBackup(const RecordLists& current, const RecordLists& imported, const std::string& homeURL,
                        bool replaceExisting) {
    MergeResult result;
    RecordLists& out = result.lists;
    out = current;

    // Groups first: identities are mapped onto the groups they end up in.
    std::map<Uuid, Uuid> groupMap;
    // Imported groups appended here join out.groups, so a later imported group with the same name
    // maps onto that earlier one rather than being added twice.
    for (const auto& g : imported.groups) {
        auto same = std::find_if(out.groups.begin(), out.groups.end(), [&](const auto& h) { return h.id == g.id; });
        if (same == out.groups.end())
            same = std::find_if(out.groups.begin(), out.groups.end(), [&](const auto& h) { return h.name == g.name; });
        if (same != out.groups.end()) {
            groupMap[g.id] = same->id;
        } else {
            out.groups.push_back(g);
            groupMap[g.id] = g.id;
        }
    }

    std::set<Uuid> seen;
    for (BrowserProfile p : imported.profiles) {
        if (!seen.insert(p.id).second) continue;  // the first of the same id counts, as in every lookup
        p.homeURL = homeURL;
        if (p.groupID) {
            auto mapped = groupMap.find(*p.groupID);
            if (mapped != groupMap.end()) p.groupID = mapped->second;
        }
        // Only home identities can match here, since seen already skipped repeated imported ids. A
        // replaced identity keeps its place in the list; a kept one drops the imported record and
        // its group mapping.
        auto existing = std::find_if(out.profiles.begin(), out.profiles.end(), [&](const auto& h) { return h.id == p.id; });
        if (existing == out.profiles.end()) {
            out.profiles.push_back(std::move(p));
            result.added.insert(out.profiles.back().id);
        } else if (replaceExisting) {
            *existing = std::move(p);
            result.replaced.insert(existing->id);
        } else {
            result.kept.insert(existing->id);
        }
    }

    for (const auto& s : imported.shortcuts) {
        auto same = std::find_if(out.shortcuts.begin(), out.shortcuts.end(), [&](const auto& h) { return h.id == s.id; });
        if (same == out.shortcuts.end())
            out.shortcuts.push_back(s);
        else if (same->url.empty())
            same->url = s.url;
    }

    for (const auto& a : imported.addresses) {
        const bool present = std::any_of(out.addresses.begin(), out.addresses.end(),
                                         [&](const auto& h) { return h.id == a.id || sameContents(h, a); });
        if (!present) out.addresses.push_back(a);
    }
    return result;
}

}  // namespace kivo::backup
