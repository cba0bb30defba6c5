#pragma once
// One launch of the app without its window, made as the app entry makes it: the settings
// database in a home folder, the identity store loading from it, and the screen model on
// top. Ending the object ends the launch; a new one on the same folder is the next start.
#include <filesystem>
#include <vector>

#include "model/defaults_store.h"
#include "model/paths.h"
#include "model/profile_store.h"
#include "model/website_data_remover.h"
#include "ui/content_model.h"

namespace kivo::test {

inline AppPaths pathsIn(const std::filesystem::path& home) {
    return {home / "defaults.sqlite3", home / "identities", home / "identities"};
}

struct AppLaunch {
    explicit AppLaunch(const std::filesystem::path& home)
        : defaults(pathsIn(home).defaultsFile), remover(pathsIn(home)), store(defaults, remover),
          model(store, defaults, remover) {
        model.appear();
    }

    std::vector<Uuid> ids() const {
        std::vector<Uuid> out;
        for (const auto& p : store.profiles()) out.push_back(p.id);
        return out;
    }

    // Stored documents the store had to set aside as unreadable.
    std::vector<std::string> damagedKeys() const {
        std::vector<std::string> out;
        for (const auto& key : defaults.keys())
            if (key.find(".damaged-") != std::string::npos) out.push_back(key);
        return out;
    }

    DefaultsStore defaults;
    DirectoryDataRemover remover;
    ProfileStore store;
    ContentModel model;
};

// The batch sheet's path: open it, set the count and prefix, tap "创建".
inline void createBatch(ContentModel& model, int count, const std::string& prefix) {
    model.openBatchCreate();
    model.setBatchCount(count);
    model.setBatchPrefix(prefix);
    model.createBatch();
}

}  // namespace kivo::test
