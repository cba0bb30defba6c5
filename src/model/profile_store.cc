/*
 * Holds the app's identities, groups, shortcuts, addresses, home address and selection in memory,
 * each loaded from its own key in the defaults store. Every setter and edit goes through change(),
 * which mutates, runs the property's hook and then notifies. Each hook writes its key at once;
 * identities are the exception, and each operation writes them by calling persist() after editing.
 * write() remembers keys whose write failed and writes them again, from their current values,
 * after the next write that succeeds.
 */
#include "model/profile_store.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "model/json_documents.h"
#include "model/text.h"

namespace kivo {

namespace {
template <class Record>
bool storeDocument(DefaultsStore& defaults, const char* key, const std::vector<Record>& list) {
    return defaults.setData(key, json::encode(list));  // a failed encoding removes the key
}
}  // namespace

ProfileStore::ProfileStore(DefaultsStore& defaults, WebsiteDataRemover& remover)
    : defaults_(defaults), remover_(remover) {
    load();
}

// ---- Loading ----------------------------------------------------------------

void ProfileStore::keepDamagedCopy(const char* key) {
    auto bytes = defaults_.rawBytes(key);
    if (!bytes) return;
    const std::string prefix = std::string(key) + ".damaged-";
    for (const auto& existing : defaults_.keys())  // one copy of the same bytes is enough
        if (existing.rfind(prefix, 0) == 0 && defaults_.rawBytes(existing) == bytes) return;
    const std::string base = prefix + utcStamp();
    std::string target = base;
    // Example: when key.damaged-S is already taken the copy goes to key.damaged-S-2, then
    // key.damaged-S-3, for the same stamp S.
    for (int n = 2; defaults_.contains(target); ++n) target = base + "-" + std::to_string(n);
    defaults_.setData(target, bytes);
}

// Order matters: the home address comes first because identities copy it, and the selection comes
// after the identities because it is checked against them. The setters run their hooks, so home,
// groups, shortcuts, selection and a decoded address list are written back while loading.
void ProfileStore::load() {
    // Home address: missing, empty or the placeholder means none was chosen.
    const std::string storedHome = defaults_.string(storekeys::home).value_or(std::string());
    assignHomeURL(!storedHome.empty() && storedHome != kPlaceholderHomeURL ? storedHome : kBlankPage);

    // Identities: nothing is written here; the next persist() writes them.
    const auto profilesBytes = defaults_.data(storekeys::profiles);
    auto profiles = profilesBytes ? json::decodeProfiles(*profilesBytes) : std::nullopt;
    // contains() separates a missing key from one that exists but gave no usable list; the copy is
    // taken before the next persist() overwrites that key.
    if (!profiles && defaults_.contains(storekeys::profiles)) keepDamagedCopy(storekeys::profiles);
    if (profiles && !profiles->empty()) {
        // Each stored per-identity home address is replaced by the shared one.
        for (auto& p : *profiles) p.homeURL = homeURL_;
        setProfiles(std::move(*profiles));
    } else {
        // A missing, damaged or empty list gives one new identity made with number 1 and no group.
        setProfiles({BrowserProfile::make(1, homeURL_, std::nullopt, "")});
    }

    // Groups: a stored empty list stays empty.
    const auto groupsBytes = defaults_.data(storekeys::groups);
    auto groups = groupsBytes ? json::decodeGroups(*groupsBytes) : std::nullopt;
    // The copy must come before setGroups, whose hook overwrites the key straight away.
    if (!groups && defaults_.contains(storekeys::groups)) keepDamagedCopy(storekeys::groups);
    setGroups(groups ? std::move(*groups) : IdentityGroup::defaults());

    // Shortcuts: the built-ins are merged into a stored list, never re-ordering it.
    const auto shortcutsBytes = defaults_.data(storekeys::shortcuts);
    auto shortcuts = shortcutsBytes ? json::decodeShortcuts(*shortcutsBytes) : std::nullopt;
    if (!shortcuts && defaults_.contains(storekeys::shortcuts)) keepDamagedCopy(storekeys::shortcuts);
    // Built-ins missing by id are appended after the stored entries; an empty stored list gets the
    // full defaults.
    if (shortcuts && !shortcuts->empty()) {
        for (const auto& builtIn : WebShortcut::defaults()) {
            const bool present = std::any_of(shortcuts->begin(), shortcuts->end(),
                                             [&](const WebShortcut& s) { return s.id == builtIn.id; });
            if (!present) shortcuts->push_back(builtIn);
        }
        setShortcuts(std::move(*shortcuts));
    } else {
        setShortcuts(WebShortcut::defaults());
    }

    // Selection: falls back to the first identity.
    std::optional<Uuid> selected;
    if (auto text = defaults_.string(storekeys::selected)) {
        // A stored id counts only when it parses and names an existing identity.
        if (auto id = Uuid::parse(*text); id && profile(*id)) selected = id;
    }
    // load has just put at least one identity in profiles_, so front() is valid here.
    setSelectedID(selected ? selected : std::optional<Uuid>(profiles_.front().id));

    // Addresses: a damaged document stays stored until the list next changes.
    const auto addressesBytes = defaults_.data(storekeys::addresses);
    auto addresses = addressesBytes ? json::decodeAddresses(*addressesBytes) : std::nullopt;
    // On failure setAddresses is not called, so no hook runs and the damaged key stays in place
    // beside its copy.
    if (addresses) {
        setAddresses(std::move(*addresses));
    } else if (defaults_.contains(storekeys::addresses)) {
        keepDamagedCopy(storekeys::addresses);
    }
}

// ---- Assignment and change hooks --------------------------------------------

void ProfileStore::setProfiles(std::vector<BrowserProfile> list) {
    change(StoreProperty::profiles, [&] { profiles_ = std::move(list); });
}
void ProfileStore::setGroups(std::vector<IdentityGroup> list) {
    change(StoreProperty::groups, [&] { groups_ = std::move(list); });
}
void ProfileStore::assignHomeURL(std::string url) {
    change(StoreProperty::homeURL, [&] { homeURL_ = std::move(url); });
}
void ProfileStore::setShortcuts(std::vector<WebShortcut> list) {
    change(StoreProperty::shortcuts, [&] { shortcuts_ = std::move(list); });
}
void ProfileStore::setSelectedID(std::optional<Uuid> id) {
    change(StoreProperty::selectedID, [&] { selectedID_ = id; });
}
void ProfileStore::setAddresses(std::vector<AddressEntry> list) {
    change(StoreProperty::addresses, [&] { addresses_ = std::move(list); });
}

void ProfileStore::runHook(StoreProperty property) {
    switch (property) {
        case StoreProperty::profiles: break;  // written by persist() only
        case StoreProperty::groups: write(storekeys::groups); break;
        case StoreProperty::shortcuts: write(storekeys::shortcuts); break;
        case StoreProperty::addresses: write(storekeys::addresses); break;
        case StoreProperty::homeURL: write(storekeys::home); break;
        case StoreProperty::selectedID: write(storekeys::selected); break;
    }
}

void ProfileStore::persist() { write(storekeys::profiles); }

bool ProfileStore::writeDocument(const std::string& key) {
    if (key == storekeys::profiles) {
        // A failed encoding leaves the stored document as it was.
        auto document = json::encode(profiles_);
        // A nullopt document returns true, so the key leaves unwritten_ and is not tried again.
        return !document || defaults_.setData(storekeys::profiles, document);
    }
    if (key == storekeys::groups) return storeDocument(defaults_, storekeys::groups, groups_);
    if (key == storekeys::shortcuts) return storeDocument(defaults_, storekeys::shortcuts, shortcuts_);
    if (key == storekeys::addresses) return storeDocument(defaults_, storekeys::addresses, addresses_);
    if (key == storekeys::home) return defaults_.setString(storekeys::home, homeURL_);
    if (key == storekeys::selected)
        return defaults_.setString(storekeys::selected, selectedID_ ? std::optional<std::string>(selectedID_->toString())
                                                                    : std::nullopt);
    // Any key not handled above counts as written, so it cannot stay in unwritten_.
    return true;
}

void ProfileStore::write(const char* key) {
    // The failing state is sampled before and after, so signalWritesFailing fires only on a
    // change. Example: a groups write fails, unwritten_ becomes {groups} and true is emitted; a
    // later shortcuts write succeeds, groups is written again from the current groups_, and if
    // that succeeds false is emitted.
    const bool wasFailing = writesFailing();
    if (writeDocument(key)) {
        unwritten_.erase(key);
        // Writes go through again: store what the failed ones left behind, as it is now.
        for (auto it = unwritten_.begin(); it != unwritten_.end();)
            it = writeDocument(*it) ? unwritten_.erase(it) : std::next(it);
    } else {
        unwritten_.insert(key);
    }
    if (writesFailing() != wasFailing) signalWritesFailing.emit(writesFailing());
}

// ---- Operations -------------------------------------------------------------

int ProfileStore::indexOf(const Uuid& id) const {
    for (std::size_t i = 0; i < profiles_.size(); ++i)
        if (profiles_[i].id == id) return static_cast<int>(i);
    return -1;
}

const BrowserProfile* ProfileStore::profile(const Uuid& id) const {
    const int i = indexOf(id);
    return i < 0 ? nullptr : &profiles_[static_cast<std::size_t>(i)];
}

void ProfileStore::saveLastURL(const Uuid& id, const std::string& url) {
    const int i = indexOf(id);
    // Empty, blank-page and unchanged addresses are ignored, so they cause no notification and no
    // write.
    if (i < 0 || url.empty() || url == kBlankPage) return;
    const auto& current = profiles_[static_cast<std::size_t>(i)].lastURL;
    if (current && *current == url) return;
    editProfiles([&](auto& list) { list[static_cast<std::size_t>(i)].lastURL = url; });
    persist();
}

// Replaces the whole record matched by id, its home address field included; an unknown id is
// ignored.
void ProfileStore::update(const BrowserProfile& profile) {
    const int i = indexOf(profile.id);
    if (i < 0) return;
    editProfiles([&](auto& list) { list[static_cast<std::size_t>(i)] = profile; });
    persist();
}

// Two changes, two notifications: assignHomeURL's hook writes the home key, then every identity
// takes the new address and loses its last address, and persist() writes the list.
void ProfileStore::setHomeURL(const std::string& url) {
    assignHomeURL(url);
    editProfiles([&](auto& list) {
        for (auto& p : list) {
            p.homeURL = url;
            p.lastURL.reset();
        }
    });
    persist();
}

std::string ProfileStore::groupName(const std::optional<Uuid>& groupID) const {
    if (!groupID) return kUngroupedName;
    for (const auto& g : groups_)
        if (g.id == *groupID) return g.name;
    return kUngroupedName;
}

void ProfileStore::remove(const std::set<Uuid>& ids) {
    std::vector<Uuid> doomed;
    for (const auto& p : profiles_)
        if (ids.count(p.id)) doomed.push_back(p.id);
    // Only ids present in profiles_ count. Example: with three identities and all three ids given,
    // nothing is removed, not even some of them.
    if (doomed.size() >= profiles_.size()) return;  // at least one identity always remains

    for (const auto& id : doomed) remover_.removeData(id);
    editProfiles([&](auto& list) {
        std::erase_if(list, [&](const BrowserProfile& p) { return ids.count(p.id) > 0; });
    });
    // A selection that is empty or pointed at a removed identity moves to the first remaining one.
    if (!selectedID_ || !profile(*selectedID_)) setSelectedID(profiles_.front().id);
    persist();
}

void ProfileStore::touch(const Uuid& id) {
    const int i = indexOf(id);
    if (i < 0) return;
    editProfiles([&](auto& list) { list[static_cast<std::size_t>(i)].lastUsedAt = Date::now(); });
    persist();
}

std::vector<BrowserProfile> ProfileStore::addProfiles(int count, const std::optional<Uuid>& groupID,
                                                      const std::string& prefix, const std::string& note) {
    // A count below 1 adds nothing and writes nothing.
    if (count < 1) return {};
    const int start = static_cast<int>(profiles_.size());
    std::vector<BrowserProfile> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        // Numbers continue after the current count. Example: with 5 identities and count 3, make
        // gets 6, 7 and 8; with a prefix, each name is the prefix, a space and twoDigits of 1, 2
        // or 3.
        BrowserProfile p = BrowserProfile::make(start + i, homeURL_, groupID, note);
        if (!prefix.empty()) p.name = prefix + " " + twoDigits(i);
        made.push_back(std::move(p));
    }
    editProfiles([&](auto& list) { list.insert(list.end(), made.begin(), made.end()); });
    persist();
    return made;
}

void ProfileStore::move(const std::set<Uuid>& ids, const std::optional<Uuid>& groupID) {
    editProfiles([&](auto& list) {
        for (auto& p : list)
            if (ids.count(p.id)) p.groupID = groupID;
    });
    persist();
}

// Edits a copy and assigns it whole, so the groups hook writes and notifies once; an unknown id
// changes nothing.
void ProfileStore::updateGroup(const IdentityGroup& group) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.id == group.id; });
    if (it == groups_.end()) return;
    auto copy = groups_;
    copy[static_cast<std::size_t>(it - groups_.begin())] = group;
    setGroups(std::move(copy));
}

// setGroups writes the groups document at once; the identities of the removed group then become
// ungrouped and are written by persist(), which runs even for an unknown group.
void ProfileStore::removeGroup(const IdentityGroup& group) {
    auto rest = groups_;
    std::erase_if(rest, [&](const IdentityGroup& g) { return g.id == group.id; });
    setGroups(std::move(rest));
    editProfiles([&](auto& list) {
        for (auto& p : list)
            if (p.groupID == group.id) p.groupID.reset();
    });
    persist();
}

void ProfileStore::addGroup(const std::string& name, const std::string& color) {
    const std::string clean = trimWhitespaceAndNewlines(name);
    // A name that trims to nothing is ignored; the new group gets a random id.
    if (clean.empty()) return;
    auto list = groups_;
    list.push_back({Uuid::random(), clean, color});
    setGroups(std::move(list));
}

}  // namespace kivo
