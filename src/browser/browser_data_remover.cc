#include "browser/browser_data_remover.h"

namespace kivo {

void BrowserDataRemover::removeData(const Uuid& id, std::function<void()> done) {
    auto deleteFolders = [paths = engine_.paths(), id, done = std::move(done)]() mutable {
        DirectoryDataRemover(paths).removeData(id, std::move(done));
    };
    auto session = engine_.liveSession(id);
    if (!session) {
        deleteFolders();
        return;
    }
    // Some files outlive the engine's own clearing (salt, HSTS): the folders go as well,
    // once no view writes to them.
    IdentitySession::clearWebsiteData(std::move(session), [engine = &engine_, id, deleteFolders]() mutable {
        engine->dropViews(id);
        deleteFolders();
    });
}

}  // namespace kivo
