#include "browser/browser_data_remover.h"

namespace kivo {

void BrowserDataRemover::removeData(const Uuid& id, std::function<void()> done) {
    auto deleteFolders = [paths = engine_.paths(), id, done = std::move(done)]() mutable {
        DirectoryDataRemover(paths).removeData(id, std::move(done));
    };
    engine_.discardKeptViews(id);
    IdentitySessions& sessions = engine_.sessions();
    if (!sessions.find(id)) {
        deleteFolders();
        return;
    }
    // Some files outlive the engine's own clearing (salt, HSTS): the folders go as well,
    // once no view writes to them and the session is gone.
    sessions.clear(id, [engine = &engine_, id, deleteFolders]() mutable {
        engine->dropViews(id);
        engine->sessions().release(id);
        deleteFolders();
    });
}

void BrowserDataRemover::clearData(const Uuid& id, std::function<void()> done) {
    // A page kept in the background would go on showing what was cleared.
    engine_.discardKeptViews(id);
    engine_.sessions().clear(id, std::move(done));
}

}  // namespace kivo
