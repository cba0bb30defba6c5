#pragma once
// Where the app keeps its files. KIVOBROWSER_HOME, when set, holds everything;
// otherwise the XDG config, data and cache directories are used.
#include <filesystem>

#include "model/uuid.h"

namespace kivo {

struct AppPaths {
    std::filesystem::path defaultsFile;   // the defaults store database
    std::filesystem::path identitiesData;   // parent of each identity's website data folder
    std::filesystem::path identitiesCache;  // parent of each identity's cache folder

    // Read from the environment of this process.
    static AppPaths fromEnvironment();

    std::filesystem::path dataDir(const Uuid& id) const { return identitiesData / id.toString() / "data"; }
    std::filesystem::path cacheDir(const Uuid& id) const { return identitiesCache / id.toString() / "cache"; }
    // The folders that hold everything of one identity (may be the same folder).
    std::filesystem::path identityDataRoot(const Uuid& id) const { return identitiesData / id.toString(); }
    std::filesystem::path identityCacheRoot(const Uuid& id) const { return identitiesCache / id.toString(); }
};

}  // namespace kivo
