/*
 * Derives the identity list's content from the store and screen state. filteredProfiles narrows
 * the profiles by a trimmed, lowercased search. buildIdentityList then emits either one
 * search-results section or, with no search, a recent section, one section per group in store
 * order and a final ungrouped section, each row built by one lambda. The three action buttons end
 * the sequence in every case.
 */
#include "ui/identity_list.h"

#include <algorithm>
#include <unordered_map>

#include <glib.h>

#include "model/profile_store.h"
#include "model/text.h"

namespace kivo {

namespace {

// Only bytes below 0x80 pass; every byte of a UTF-8 multibyte sequence has its high bit set, so
// one such byte sends the text to the GLib path.
bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Plain byte search; filteredProfiles only reaches it with a non-empty query.
bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

ListEntry header(std::string title) {
    ListEntry e;
    e.kind = ListEntry::Kind::header;
    e.title = std::move(title);
    return e;
}

}  // namespace

std::string lowercased(std::string_view text) {
    if (isASCII(text)) {
        std::string out(text);
        // Pure ASCII is lowered byte by byte; other text goes through g_utf8_strdown, which also
        // handles other cased scripts.
        for (char& c : out) c = g_ascii_tolower(c);
        return out;
    }
    // The length is passed, so the view need not be null-terminated; if GLib returns null the text
    // is kept as given.
    gchar* lower = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
    std::string out = lower ? lower : std::string(text);
    g_free(lower);
    return out;
}

ProfileRefs filteredProfiles(const ProfileStore& store, std::string_view search) {
    const std::string q = lowercased(trimWhitespaceAndNewlines(search));
    ProfileRefs result;
    result.reserve(store.profiles().size());
    // An empty or whitespace-only search returns every profile in store order.
    if (q.empty()) {
        for (const auto& p : store.profiles()) result.push_back(&p);
        return result;
    }
    // Group names are looked up once per search rather than once per identity.
    std::unordered_map<Uuid, bool, UuidHash> groupMatches;
    // The ungrouped name is matched once, and every profile with no group uses this result.
    const bool ungroupedMatches = contains(lowercased(store.groupName(std::nullopt)), q);
    auto groupMatch = [&](const std::optional<Uuid>& id) {
        if (!id) return ungroupedMatches;
        // try_emplace caches per group id: the first profile of a group computes the match, later
        // ones reuse it.
        auto [it, inserted] = groupMatches.try_emplace(*id, false);
        if (inserted) it->second = contains(lowercased(store.groupName(id)), q);
        return it->second;
    };
    for (const auto& p : store.profiles()) {
        // Name, note, group name and last URL are tried in that order; the first hit stops the
        // rest.
        if (contains(lowercased(p.name), q) || contains(lowercased(p.note), q) || groupMatch(p.groupID) ||
            (p.lastURL && contains(lowercased(*p.lastURL), q)))
            result.push_back(&p);
    }
    return result;
}

ProfileRefs recentProfiles(const ProfileRefs& filtered) {
    ProfileRefs used;
    for (const auto* p : filtered)
        if (p->lastUsedAt) used.push_back(p);
    // Greater-than puts the latest first and stable_sort keeps filtered order among equal times;
    // for example, times A=3, B=5, C=5, D=1 give B, C, A, D.
    std::stable_sort(used.begin(), used.end(),
                     [](const BrowserProfile* a, const BrowserProfile* b) { return *a->lastUsedAt > *b->lastUsedAt; });
    // The cut comes after sorting, so the kRecentLimit latest survive.
    if (used.size() > kRecentLimit) used.resize(kRecentLimit);
    return used;
}

ProfileRefs profilesIn(const ProfileRefs& filtered, const std::optional<Uuid>& groupID) {
    ProfileRefs result;
    // std::optional equality: none equals only none, and an id equals only that same id.
    for (const auto* p : filtered)
        if (p->groupID == groupID) result.push_back(p);
    return result;
}

std::string rowSubtitle(const BrowserProfile& profile) {
    // The user agent is only checked for the substring iPhone; anything else counts as other.
    const bool iPhone = profile.userAgent.find("iPhone") != std::string::npos;
    // Only that there is a proxy: never its address or password.
    const std::string proxy = profile.proxy ? " · 代理" : "";
    // For example, no note and a proxy give "iPhone UA · 代理" on an iPhone UA; note 工作 and no proxy
    // on another UA give "工作 · 其他".
    if (profile.note.empty()) return (iPhone ? "iPhone UA" : "其他 UA") + proxy;
    return profile.note + " · " + (iPhone ? "iPhone" : "其他") + proxy;
}

std::string identityListTitle(bool selectionMode, std::size_t profileCount) {
    if (selectionMode) return "选择身份";
    return "身份 " + std::to_string(profileCount);
}

std::vector<ListEntry> buildIdentityList(const ProfileStore& store, const ScreenState& state) {
    std::unordered_map<Uuid, const IdentityGroup*, UuidHash> groupsByID;
    for (const auto& g : store.groups()) groupsByID.try_emplace(g.id, &g);

    auto row = [&](const BrowserProfile& p) {
        ListEntry e;
        e.kind = ListEntry::Kind::row;
        e.title = p.name;
        e.detail = rowSubtitle(p);
        e.id = p.id;
        if (p.groupID) {
            auto it = groupsByID.find(*p.groupID);
            // A row whose group id is not among the stored groups still gets a dot, in
            // kMissingGroupColor; only ungrouped rows have none.
            e.dot = groupColor(it != groupsByID.end() ? it->second->color : kMissingGroupColor);
        }
        e.current = store.selectedID() == p.id;
        e.selectionMode = state.selectionMode;
        // ticked stays false outside selection mode even if ids remain in selectedIDs.
        e.ticked = state.selectionMode && state.selectedIDs.count(p.id) > 0;
        return e;
    };

    std::vector<ListEntry> entries;
    const ProfileRefs filtered = filteredProfiles(store, state.identitySearch);
    entries.reserve(filtered.size() + store.groups().size() + 10);
    // The raw search text picks the layout, so a search of only spaces shows the results header
    // over every profile, while filteredProfiles sees it as empty.
    if (!state.identitySearch.empty()) {
        entries.push_back(header("搜索结果 " + std::to_string(filtered.size()) + " 个"));
        for (const auto* p : filtered) entries.push_back(row(*p));
    } else {
        // Recent rows are not taken out of the sections below, so such an identity also appears in
        // its group or ungrouped section.
        const ProfileRefs recent = recentProfiles(filtered);
        if (!recent.empty()) {
            entries.push_back(header("最近使用"));
            for (const auto* p : recent) entries.push_back(row(*p));
        }
        for (const auto& g : store.groups()) {
            const ProfileRefs members = profilesIn(filtered, g.id);
            // A group with no matching profiles gets no header at all.
            if (members.empty()) continue;
            ListEntry h;
            h.kind = ListEntry::Kind::groupHeader;
            h.title = g.name;
            h.detail = std::to_string(members.size());
            h.id = g.id;
            h.dot = groupColor(g.color);
            h.collapsed = state.collapsedGroups.count(g.id) > 0;
            entries.push_back(h);
            // A collapsed group keeps its header and count but drops its rows.
            if (!h.collapsed)
                for (const auto* p : members) entries.push_back(row(*p));
        }
        const ProfileRefs ungrouped = profilesIn(filtered, std::nullopt);
        if (!ungrouped.empty()) {
            // The ungrouped section is a plain header with the count in its title, not a
            // groupHeader, so it has no chevron and cannot collapse.
            entries.push_back(header("未分组 " + std::to_string(ungrouped.size())));
            for (const auto* p : ungrouped) entries.push_back(row(*p));
        }
    }
    auto button = [&](ListButton which, const char* title, const char* symbol) {
        ListEntry e;
        e.kind = ListEntry::Kind::button;
        e.button = which;
        e.title = title;
        e.symbol = symbol;
        entries.push_back(std::move(e));
    };
    button(ListButton::batchCreate, "批量新建身份（一次 N 个）", "plus.square.on.square");
    button(ListButton::groupManager, "管理分组（新增/改名/颜色/删除）", "folder");
    button(ListButton::settings, "设置", "gearshape");
    return entries;
}

}  // namespace kivo
