#pragma once
// Homes on real SQLite files in temporary folders, identities with website data shaped like
// WebKit's (SQLite databases for cookies and localStorage, plain files, a cache folder), and
// archives written by hand for the refusal cases.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backup/export_job.h"
#include "backup/import_commit.h"
#include "backup/import_staging.h"
#include "model/profile_store.h"
#include "../model/test_support.h"

namespace kivo::test {

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

// A one-table SQLite database holding one value, as WebKit keeps cookies and localStorage.
inline void writeDatabase(const std::filesystem::path& file, const std::string& value) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS items(key TEXT PRIMARY KEY, value TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO items VALUES('v', ?1)", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

inline std::string readDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM items WHERE key = 'v'", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

// Every file under a folder with its bytes: the home "byte for byte".
inline std::map<std::string, std::string> snapshotTree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        files[std::filesystem::relative(it->path(), root).generic_string() + (it->is_directory() ? "/" : "")] =
            it->is_regular_file() ? readFile(it->path()) : "";
    return files;
}

// The names of files added, removed or changed between two snapshots.
inline std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : before) {
        auto it = after.find(name);
        if (it == after.end()) names.push_back("removed " + name);
        else if (it->second != bytes) names.push_back("changed " + name);
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) names.push_back("added " + name);
    return names;
}

// One home: its paths, and its store while open.
struct Home {
    std::filesystem::path root;
    AppPaths paths;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<DirectoryDataRemover> remover;
    std::unique_ptr<ProfileStore> store;

    explicit Home(std::filesystem::path dir) : root(std::move(dir)) {
        paths.defaultsFile = root / "defaults.sqlite3";
        paths.identitiesData = root / "identities";
        paths.identitiesCache = root / "identities";
        remover = std::make_unique<DirectoryDataRemover>(paths);
    }
    ProfileStore& open() {
        store.reset();
        defaults = std::make_unique<DefaultsStore>(paths.defaultsFile);
        store = std::make_unique<ProfileStore>(*defaults, *remover);
        return *store;
    }
    void close() {
        store.reset();
        defaults.reset();
    }
    // Website data as WebKit lays it out, and a cache that a backup leaves out.
    void giveData(const Uuid& id, const std::string& who) {
        writeDatabase(paths.dataDir(id) / "cookies.sqlite", "mstoken=" + who);
        writeDatabase(paths.dataDir(id) / "storage" / "origin" / "LocalStorage" / "localstorage.sqlite3", who);
        writeFile(paths.dataDir(id) / "deviceidhashsalts" / "1" / "salt", randomBytes(64, static_cast<unsigned>(who.size())));
        writeFile(paths.cacheDir(id) / "WebKitCache" / "Version 16" / "Blobs" / "blob", "cached " + who);
    }
    std::string cookie(const Uuid& id) const { return readDatabase(paths.dataDir(id) / "cookies.sqlite"); }
    std::string localStorage(const Uuid& id) const {
        return readDatabase(paths.dataDir(id) / "storage" / "origin" / "LocalStorage" / "localstorage.sqlite3");
    }
};

// Runs an import's both halves on a home whose store is open; the outcome's error or summary.
struct ImportOutcome {
    std::string error;
    backup::ImportSummary summary;
    std::size_t existing = 0;
};
inline ImportOutcome importInto(Home& home, const std::filesystem::path& archive, bool replace) {
    ImportOutcome outcome;
    auto staged = std::make_shared<backup::ImportStaging>(home.paths, archive);
    if (!backup::runToEnd(*staged)) {
        outcome.error = staged->error();
        return outcome;
    }
    outcome.existing = backup::existingIdentities(*home.defaults, *home.store, staged->contents());
    bool finished = false;
    backup::commitImport(staged, *home.store, *home.defaults, *home.remover, home.paths, replace,
                         [&](const backup::ImportSummary& s) {
                             outcome.summary = s;
                             finished = true;
                         });
    if (!finished) outcome.error = "commit did not finish";
    return outcome;
}

}  // namespace kivo::test
