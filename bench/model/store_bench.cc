// Identity store timings on a real SQLite file: loading, one persist(), one update()
// and a batch creation of 200, with 1, 1,000 and 10,000 identities.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "model/profile_store.h"

using namespace kivo;

namespace {

// A settings file in a fresh temporary folder holding `n` written identities.
struct Fixture {
    std::filesystem::path dir;
    AppPaths paths;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<DirectoryDataRemover> remover;
    std::unique_ptr<ProfileStore> store;

    explicit Fixture(int n) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivo-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        paths.defaultsFile = dir / "defaults.sqlite3";
        paths.identitiesData = paths.identitiesCache = dir / "identities";
        defaults = std::make_unique<DefaultsStore>(paths.defaultsFile);
        remover = std::make_unique<DirectoryDataRemover>(paths);
        store = std::make_unique<ProfileStore>(*defaults, *remover);
        store->setHomeURL("https://m.shop.example/index.html");
        // The store already holds one identity here, so n − 1 more make n in all; with n = 1
        // nothing is added.
        if (n > 1) store->addProfiles(n - 1, store->groups()[0].id, "", "备注");
        // A third of them used, with a remembered page.
        store->editProfiles([](auto& list) {
            // Every third index from 0 gets a page, so 1,000 identities give 334 used ones.
            for (std::size_t i = 0; i < list.size(); i += 3) {
                list[i].lastURL = "https://m.shop.example/item?id=" + std::to_string(i);
                list[i].lastUsedAt = Date::now();
            }
        });
        // Written to the SQLite file, so BM_Load reads real rows rather than memory.
        store->persist();
    }
    ~Fixture() {
        // The store is reset before the defaults it holds a reference to, and both before the
        // folder is removed.
        store.reset();
        defaults.reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_Load(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A second store over the same defaults: only the load is timed, and the fixture's own
        // store is untouched.
        ProfileStore loaded(*f.defaults, *f.remover);
        benchmark::DoNotOptimize(loaded.profiles().data());
    }
}

void BM_Persist(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        // Change one note first: the database skips rewriting identical bytes.
        state.PauseTiming();
        f.store->editProfiles([&](auto& list) { list.front().note = std::to_string(++round); });
        state.ResumeTiming();
        f.store->persist();
    }
}

void BM_Update(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    // A copy of the middle identity; each round sends the same id with a new name, as typing in
    // the name field would.
    auto edited = f.store->profiles()[f.store->profiles().size() / 2];
    int keystroke = 0;
    for (auto _ : state) {
        edited.name = "身份 编辑" + std::to_string(++keystroke);
        f.store->update(edited);
    }
}

void BM_AddProfiles200(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    // Restoring this copy after each batch keeps every round adding 200 to n rather than to a
    // growing list.
    const auto original = f.store->profiles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store->addProfiles(200, std::nullopt, "批量", ""));
        state.PauseTiming();
        f.store->setProfiles(original);
        state.ResumeTiming();
    }
}

}  // namespace

// Each Arg becomes state.range(0), the fixture's identity count.
BENCHMARK(BM_Load)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Persist)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddProfiles200)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
