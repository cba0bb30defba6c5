// Export and import of 200 identities with website data shaped like WebKit's after a shop
// login (cookies, localStorage of three sites, an IndexedDB database, salts, HSTS), next to
// a plain copy of the same folders as the floor: what disk and SQLite cost without archive,
// compression and checksums.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "backup/export_job.h"
#include "backup/import_commit.h"
#include "backup/import_staging.h"
#include "model/profile_store.h"

namespace kivo {
namespace {

// Profiles added through the store; the loop in sourceHome then fills every profile the store
// lists, whatever their count.
constexpr int kIdentities = 200;

// mkdtemp replaces the six X's inside the buffer, so the pattern must be a mutable string and the
// returned path comes from that buffer.
std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kivo-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// The defaults database sits at the top of `home`, and both remaining AppPaths fields point at the
// same identities folder, so export, import and copy all see one tree shape.
AppPaths pathsIn(const std::filesystem::path& home) { return {home / "defaults.sqlite3", home / "identities", home / "identities"}; }

// A table of `rows` rows of about `size` bytes of text that compresses like real values.
void writeDatabase(const std::filesystem::path& file, int rows, int size, std::mt19937& gen) {
    // A new profile has no storage/a/LocalStorage-style folders yet, and sqlite3_open will not
    // create missing directories.
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // BEGIN here and the COMMIT below wrap every insert in one transaction instead of one commit
    // per row.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(k TEXT PRIMARY KEY, v BLOB); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?1, ?2)", -1, &s, nullptr);
    // 26 letters, 10 digits and 7 symbols make 43 characters; sizeof minus one drops the
    // terminating NUL, so each byte is alphabet[gen() % 43].
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789{}\":,_-";
    for (int r = 0; r < rows; ++r) {
        std::string v(static_cast<std::size_t>(size), ' ');
        for (auto& c : v) c = alphabet[gen() % (sizeof alphabet - 1)];
        const std::string k = "key-" + std::to_string(r);
        // SQLITE_TRANSIENT makes SQLite copy k and v, which are rebuilt on every pass of the loop.
        sqlite3_bind_text(s, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(s, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(s);
        // Resetting lets the single prepared statement run again with the next row's bindings.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The home the benchmarks share, made once and removed at the end.
struct RemovedAtExit {
    std::filesystem::path root;
    // root is <temp dir>/home, so removing its parent also deletes the archives the benchmarks
    // write beside it.
    ~RemovedAtExit() {
        std::error_code ec;
        std::filesystem::remove_all(root.parent_path(), ec);
    }
};

const std::filesystem::path& sourceHome() {
    // A function-local static, built on the first call, shared by all three benchmarks and
    // destroyed at exit.
    static const RemovedAtExit made{[] {
        const auto root = makeTempDir() / "home";
        const AppPaths paths = pathsIn(root);
        DefaultsStore defaults(paths.defaultsFile);
        DirectoryDataRemover remover(paths);
        ProfileStore store(defaults, remover);
        store.addProfiles(kIdentities - 1, std::nullopt, "", "");
        // A fixed seed writes the same bytes on every run, so archive sizes stay comparable
        // between runs.
        std::mt19937 gen(42);
        for (const auto& p : store.profiles()) {
            const auto data = paths.dataDir(p.id);
            // Per identity: cookies 30×120 = 3,600 value bytes, three localStorage files 3×20×200
            // = 12,000, IndexedDB 100×1000 = 100,000, HSTS 5×60 = 300, plus a 64-byte salt, about
            // 116 KB before SQLite overhead.
            writeDatabase(data / "cookies.sqlite", 30, 120, gen);
            for (const char* site : {"a", "b", "c"})
                writeDatabase(data / "storage" / site / "LocalStorage" / "localstorage.sqlite3", 20, 200, gen);
            writeDatabase(data / "storage" / "a" / "IndexedDB" / "db" / "IndexedDB.sqlite3", 100, 1000, gen);
            writeDatabase(data / "hsts-storage.sqlite", 5, 60, gen);
            std::filesystem::create_directories(data / "deviceidhashsalts" / "1");
            std::ofstream(data / "deviceidhashsalts" / "1" / "salt") << std::string(64, 's');
            // The cache the backup leaves out.
            std::filesystem::create_directories(paths.cacheDir(p.id));
            std::ofstream(paths.cacheDir(p.id) / "blob") << std::string(200000, 'c');
        }
        return root;
    }()};
    return made.root;
}

std::uint64_t dataBytes(const std::filesystem::path& home) {
    std::uint64_t total = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(home / "identities"))
        if (f.is_regular_file() && f.path().string().find("/data/") != std::string::npos) total += f.file_size();
    return total;
}

void BM_Export200(benchmark::State& state) {
    const auto home = sourceHome();
    // The same archive file is overwritten on each iteration.
    const auto out = home.parent_path() / "bench.tar.zst";
    std::uint64_t size = 0;
    for (auto _ : state) {
        backup::ExportJob job(pathsIn(home), out);
        if (!backup::runToEnd(job)) state.SkipWithError(job.error().c_str());
        // Only the last iteration's size is reported.
        size = job.archiveSize();
    }
    state.counters["archive_MB"] = static_cast<double>(size) / 1e6;
    // The tree is walked after the timed loop, so the walk adds nothing to the measured time.
    state.counters["data_MB"] = static_cast<double>(dataBytes(home)) / 1e6;
}

void BM_Import200IntoFreshHome(benchmark::State& state) {
    const auto home = sourceHome();
    const auto archive = home.parent_path() / "bench-import.tar.zst";
    {
        backup::ExportJob job(pathsIn(home), archive);
        backup::runToEnd(job);
    }
    for (auto _ : state) {
        // Making and removing each fresh home are excluded from the timing; only staging and
        // commit are measured.
        state.PauseTiming();
        const auto fresh = makeTempDir();
        state.ResumeTiming();
        {
            const AppPaths paths = pathsIn(fresh);
            auto staged = std::make_shared<backup::ImportStaging>(paths, archive);
            if (!backup::runToEnd(*staged)) state.SkipWithError(staged->error().c_str());
            DefaultsStore defaults(paths.defaultsFile);
            DirectoryDataRemover remover(paths);
            ProfileStore store(defaults, remover);
            backup::commitImport(staged, store, defaults, remover, paths, false, [](const backup::ImportSummary&) {});
        }
        state.PauseTiming();
        std::filesystem::remove_all(fresh);
        state.ResumeTiming();
    }
}

// The floor: the same data folders and settings file copied file by file.
void BM_PlainCopyBaseline(benchmark::State& state) {
    const auto home = sourceHome();
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = makeTempDir();
        state.ResumeTiming();
        std::filesystem::copy_file(home / "defaults.sqlite3", copy / "defaults.sqlite3");
        for (const auto& id : std::filesystem::directory_iterator(home / "identities"))
            std::filesystem::copy(id.path() / "data", copy / id.path().filename(), std::filesystem::copy_options::recursive);
        state.PauseTiming();
        std::filesystem::remove_all(copy);
        state.ResumeTiming();
    }
}

// Each iteration handles every identity, so the count is fixed at three. The floor is registered
// first so it prints above the others.
BENCHMARK(BM_PlainCopyBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import200IntoFreshHome)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kivo

// Supplies main, which runs every registered benchmark in registration order.
BENCHMARK_MAIN();
