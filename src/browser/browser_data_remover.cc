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

void BrowserDataRemover::clearData(const Uuid& id, std::function<void()> done) {
    auto session = engine_.liveSession(id);
    if (!session) {
        DirectoryDataRemover(engine_.paths()).removeData(id, std::move(done));
        return;
    }
    IdentitySession::clearWebsiteData(std::move(session), [done = std::move(done)] {
        if (done) done();
    });
}

}  // namespace kivo
