#pragma once
// A store on a real SQLite file in a temporary folder, reopened as at a new launch.
#include <memory>

#include "model/json_documents.h"
#include "model/profile_store.h"
#include "test_support.h"

namespace kivo::test {

class StoreTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        paths.defaultsFile = dir / "defaults.sqlite3";
        paths.identitiesData = dir / "identities";
        paths.identitiesCache = dir / "identities";
        defaults = std::make_unique<DefaultsStore>(paths.defaultsFile);
        remover = std::make_unique<DirectoryDataRemover>(paths);
    }
    void TearDown() override {
        store.reset();
        defaults.reset();
        TempDirTest::TearDown();
    }

    // Starts (or restarts) the app's store on the same file.
    ProfileStore& launch() {
        store.reset();
        defaults = std::make_unique<DefaultsStore>(paths.defaultsFile);
        store = std::make_unique<ProfileStore>(*defaults, *remover);
        return *store;
    }

    std::optional<std::vector<BrowserProfile>> storedProfiles() const {
        auto bytes = defaults->data(storekeys::profiles);
        return bytes ? json::decodeProfiles(*bytes) : std::nullopt;
    }

    AppPaths paths;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<DirectoryDataRemover> remover;
    std::unique_ptr<ProfileStore> store;
};

}  // namespace kivo::test
