/*
 * Commits a staged import into a home's stores. commitImport merges the backup's records with the
 * home's, or with nothing for a fresh home, and collects every identity whose old website data
 * must go; the shared Commit waits for each removal callback, and after the last one place() moves
 * staged data folders into place, saves the records, and on a fresh home sets the selection and
 * button settings. The Commit is shared with the removal callbacks so it outlives commitImport
 * until the last of them.
 */
#include "backup/import_commit.h"

#include <glib.h>
#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "backup/backup_merge.h"

namespace kivo::backup {

// Fresh means the defaults store has no saved identity list yet, even if the store holds a
// placeholder identity in memory.
bool isFreshHome(const DefaultsStore& defaults) { return !defaults.contains(storekeys::profiles); }

std::size_t existingIdentities(const DefaultsStore& defaults, const ProfileStore& store, const BackupContents& contents) {
    // A fresh home's identities all give way to the backup, so none count as existing.
    if (isFreshHome(defaults)) return 0;
    return countExisting(store.profiles(), contents.profiles);
}

namespace {

// Moves a folder; across file systems by copying, then removing the source.
bool moveFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Parent folders are made first so the rename can succeed for an identity whose folder never
    // existed.
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    std::filesystem::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) {
        g_warning("Moving imported website data to %s failed: %s", to.c_str(), ec.message().c_str());
        return false;
    }
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec) {
        g_warning("Copying imported website data to %s failed: %s", to.c_str(), ec.message().c_str());
        // A failed copy removes what was copied so far, leaving no half folder under the identity.
        std::filesystem::remove_all(to, ec);
        return false;
    }
    std::filesystem::remove_all(from, ec);
    return true;
}

struct Commit {
    std::shared_ptr<ImportStaging> staged;
    ProfileStore& store;
    DefaultsStore& defaults;
    AppPaths paths;
    bool fresh = false;
    MergeResult merge;
    std::string homeURL;
    // Counts removal callbacks still due; place() runs when it reaches zero.
    std::size_t pendingRemovals = 0;
    std::function<void(const ImportSummary&)> done;

    void place() {
        ImportSummary summary{merge.added.size(), merge.replaced.size(), merge.kept.size(), 0, merge.replaced};
        // Only added and replaced identities get staged data; a kept identity keeps the home's
        // data and its staged copy goes with the staging.
        for (const auto* ids : {&merge.added, &merge.replaced})
            for (const auto& id : *ids)
                if (auto from = staged->stagedData(id); from && !moveFolder(*from, paths.dataDir(id))) ++summary.dataFailures;

        const BackupContents& contents = staged->contents();
        if (fresh) store.assignHomeURL(homeURL);
        // Lists are set in one batch and saved with a single persist.
        store.setGroups(merge.lists.groups);
        store.setShortcuts(merge.lists.shortcuts);
        store.setAddresses(merge.lists.addresses);
        store.setProfiles(merge.lists.profiles);
        store.persist();
        if (fresh) {
            const auto& list = store.profiles();
            const bool known = contents.selectedID && std::any_of(list.begin(), list.end(), [&](const auto& p) {
                                   return p.id == *contents.selectedID;
                               });
            // The backup's selected identity is used only if it survived the merge, else the
            // first; the list is never empty because commitImport keeps the placeholder for an
            // empty backup.
            store.setSelectedID(known ? contents.selectedID : std::optional<Uuid>(list.front().id));
            for (const auto& row : contents.buttonSettings) {
                // Integer rows become booleans (nonzero is true) and float rows numbers; text and
                // blob rows are not applied.
                if (row.type == SQLITE_INTEGER) defaults.setBoolean(row.key, row.number != 0);
                if (row.type == SQLITE_FLOAT) defaults.setNumber(row.key, row.number);
            }
        }
        staged.reset();  // the staging folder goes now
        // done is moved out before the call, so the Commit no longer holds it.
        auto finished = std::move(done);
        finished(summary);
    }
};

}  // namespace

void commitImport(std::shared_ptr<ImportStaging> staged, ProfileStore& store, DefaultsStore& defaults,
                  WebsiteDataRemover& remover, const AppPaths& paths, bool replaceExisting,
                  std::function<void(const ImportSummary&)> done) {
    auto commit = std::make_shared<Commit>(Commit{std::move(staged), store, defaults, paths, false, {}, {}, 0, std::move(done)});
    commit->fresh = isFreshHome(defaults);
    const BackupContents& contents = commit->staged->contents();

    RecordLists current;
    std::vector<Uuid> placeholders;
    if (commit->fresh) {
        // The placeholder identity and the built-ins give way to the backup.
        for (const auto& p : store.profiles()) placeholders.push_back(p.id);
        // On a fresh home, current stays empty, so every backup identity is added and takes the
        // backup's home URL, or kBlankPage when it has none.
        commit->homeURL = contents.homeURL.empty() ? std::string(kBlankPage) : contents.homeURL;
    } else {
        current = {store.profiles(), store.groups(), store.shortcuts(), store.addresses()};
        commit->homeURL = store.homeURL();
    }
    RecordLists imported{contents.profiles, contents.groups, contents.shortcuts, contents.addresses};
    commit->merge = mergeBackup(current, imported, commit->homeURL, replaceExisting || commit->fresh);
    if (commit->fresh && commit->merge.lists.profiles.empty()) {
        // A backup of nothing keeps the home's placeholder: a home always has an identity.
        commit->merge.lists.profiles = store.profiles();
        placeholders.clear();
    }

    // Old data goes first: replaced identities, leftovers of new ones, placeholders.
    std::vector<Uuid> clear(placeholders);
    for (const auto& id : commit->merge.replaced) clear.push_back(id);
    for (const auto& id : commit->merge.added) {
        std::error_code ec;
        // A new identity's leftover data or cache folder is cleared so staged data does not mix
        // with stale files.
        if (std::filesystem::exists(paths.identityDataRoot(id), ec) || std::filesystem::exists(paths.identityCacheRoot(id), ec))
            clear.push_back(id);
    }
    std::sort(clear.begin(), clear.end());
    clear.erase(std::unique(clear.begin(), clear.end()), clear.end());
    // With nothing to remove, place() runs before commitImport returns.
    if (clear.empty()) return commit->place();
    commit->pendingRemovals = clear.size();
    for (const auto& id : clear)
        remover.removeData(id, [commit] {
            if (--commit->pendingRemovals == 0) commit->place();
        });
}

// For 2 added, 0 replaced and 1 kept this gives "已导入：新增 2 个身份，保留 1 个已有身份不变。"; zero counts of
// replaced and kept are left out.
std::string summaryText(const ImportSummary& summary) {
    std::string text = "已导入：新增 " + std::to_string(summary.added) + " 个身份";
    if (summary.replaced) text += "，替换 " + std::to_string(summary.replaced) + " 个";
    if (summary.kept) text += "，保留 " + std::to_string(summary.kept) + " 个已有身份不变";
    text += "。";
    if (summary.dataFailures)
        text += std::to_string(summary.dataFailures) + " 个身份的网站数据没能放到位，需要重新登录。";
    return text;
}

}  // namespace kivo::backup
