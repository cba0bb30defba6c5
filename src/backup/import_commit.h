#pragma once
// The second half of an import, once the archive was staged and checked: the records are
// merged into the store (backup_merge.h) and the staged website data folders are moved
// into place. The website data of identities being replaced goes first, through the
// remover, which also lets go of their sessions and web views in the running app.
// A home that never stored an identity (a fresh one) takes the backup whole: its
// placeholder identity, built-in groups and shortcuts give way to the backup's, and the
// shared home page, the selection and the floating button's settings come along.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "backup/import_staging.h"
#include "model/defaults_store.h"
#include "model/profile_store.h"
#include "model/website_data_remover.h"

namespace kivo::backup {

struct ImportSummary {
    std::size_t added = 0;
    std::size_t replaced = 0;
    std::size_t kept = 0;
    // Identities whose website data could not be moved into place (their records are in).
    std::size_t dataFailures = 0;
    // The ids replaced: a page of them on screen shows their old data until rebuilt.
    std::set<Uuid> replacedIds;
};

// Whether the home has never stored its identities: the backup is then taken whole.
bool isFreshHome(const DefaultsStore& defaults);

// The imported identities the home already has (0 for a fresh home).
std::size_t existingIdentities(const DefaultsStore& defaults, const ProfileStore& store, const BackupContents& contents);

// Runs the commit; `done` runs once, when everything is in place: at once with a remover
// that works synchronously, later on the main loop with the browser's. `store`,
// `defaults` and `remover` must outlive it; `staged` is kept until then and its folder
// removed after.
void commitImport(std::shared_ptr<ImportStaging> staged, ProfileStore& store, DefaultsStore& defaults,
                  WebsiteDataRemover& remover, const AppPaths& paths, bool replaceExisting,
                  std::function<void(const ImportSummary&)> done);

// "已导入：新增 2 个身份，替换 1 个。"
std::string summaryText(const ImportSummary& summary);

}  // namespace kivo::backup
