// A store that can no longer write under the running app: the disk refuses more bytes, or
// another program holds the database's write lock. The app keeps working on what it shows,
// a start during the fault reads what was stored before it, and once writes work again the
// next change is stored, together with every change whose write failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <memory>
#include <set>

#include "../model/test_support.h"
#include "app_launch.h"

namespace kivo {
namespace {

using test::AppLaunch;
using test::createBatch;

// Something outside the app that makes its database writes fail from begin() to end().
class WriteFault {
public:
    virtual ~WriteFault() = default;
    virtual void begin(const std::filesystem::path& database) = 0;
    virtual void end() = 0;
};

// A full disk, as the kernel reports it to this process: a file-size limit makes every
// write past `allowed(database)` bytes fail (EFBIG, with SIGXFSZ ignored), as writes fail
// with ENOSPC when no block is free.
class FileSizeLimit : public WriteFault {
public:
    explicit FileSizeLimit(std::function<rlim_t(const std::filesystem::path&)> allowed) : allowed_(std::move(allowed)) {}
    void begin(const std::filesystem::path& database) override {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = allowed_(database);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void end() override {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    std::function<rlim_t(const std::filesystem::path&)> allowed_;
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

// A second connection holds the database's write lock in an open write transaction, as
// another program with the file open would: every write of the app waits out its busy
// timeout and fails. (Making the file read-only does not reach a running app: its open
// descriptors stay writable, and a read-only remount is refused while they are open.)
class WriteLockHeld : public WriteFault {
public:
    void begin(const std::filesystem::path& database) override {
        ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void end() override {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    ~WriteLockHeld() override {
        if (db_) end();
    }

private:
    sqlite3* db_ = nullptr;
};

std::uintmax_t sizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

struct FaultCase {
    const char* name;
    std::function<std::unique_ptr<WriteFault>()> make;
    // Whether a start during the fault can still read the database.
    bool readableDuringFault;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class WriteFailure : public test::TempDirTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(WriteFailure, TheAppGoesOnAndTheNextStartReadsWhatWasStoredBefore) {
    const FaultCase& c = GetParam();
    const auto database = test::pathsIn(dir).defaultsFile;
    auto fault = c.make();
    std::vector<BrowserProfile> saved;
    std::optional<Uuid> savedSelection;
    Uuid edited;
    {
        AppLaunch app(dir);
        createBatch(app.model, 5, "已存");
        edited = app.store.profiles()[2].id;
        app.model.editIdentity(edited);
        app.model.editName(edited, "老");
        app.model.editName(edited, "老王");
        app.model.closeEdit();
        saved = app.store.profiles();
        savedSelection = app.store.selectedID();

        fault->begin(database);
        if (HasFatalFailure()) return;
        createBatch(app.model, 200, "满盘");
        app.model.editIdentity(edited);
        app.model.editName(edited, "老王改");
        app.model.setFabEnabled(false);
        // The writes failed, and the app shows every change all the same.
        EXPECT_EQ(app.store.profiles().size(), saved.size() + 200);
        EXPECT_EQ(app.model.selectedProfile()->name, "满盘 01");
        EXPECT_EQ(app.store.profile(edited)->name, "老王改");
        EXPECT_FALSE(app.model.state().fabEnabled);
    }  // the app ends while the fault holds

    {
        AppLaunch app(dir);  // started again while writes still fail
        EXPECT_FALSE(app.defaults.movedAside());
        if (c.readableDuringFault) {
            // What was stored before the fault, and it goes on working on it.
            EXPECT_EQ(app.store.profiles(), saved);
            EXPECT_EQ(app.store.selectedID(), savedSelection);
            EXPECT_TRUE(app.model.state().fabEnabled);
            app.model.editIdentity(edited);
            app.model.editName(edited, "老王再改");
            ASSERT_TRUE(app.store.profile(edited));
            EXPECT_EQ(app.store.profile(edited)->name, "老王再改");
        } else {
            // Nothing can be read: this launch runs on the defaults, kept in memory only.
            EXPECT_EQ(app.store.profiles().size(), 1u);
        }

        // Writes work again; the next keystroke stores the identities this launch shows.
        fault->end();
        const Uuid target = c.readableDuringFault ? edited : app.store.profiles().front().id;
        app.model.editIdentity(target);
        app.model.editName(target, "老王好了");
    }

    AppLaunch app(dir);
    EXPECT_THAT(app.damagedKeys(), testing::IsEmpty());
    if (!c.readableDuringFault) {
        // The launch on defaults wrote nothing over the stored identities.
        EXPECT_EQ(app.store.profiles(), saved);
        EXPECT_EQ(app.store.selectedID(), savedSelection);
        return;
    }
    ASSERT_EQ(app.store.profiles().size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].id == edited) continue;
        EXPECT_EQ(app.store.profiles()[i], saved[i]);
    }
    ASSERT_TRUE(app.store.profile(edited));
    EXPECT_EQ(app.store.profile(edited)->name, "老王好了");
}

TEST_P(WriteFailure, ChangesWhoseWritesFailedAreStoredWithTheNextWriteThatGoesThrough) {
    const auto database = test::pathsIn(dir).defaultsFile;
    auto fault = GetParam().make();
    std::vector<IdentityGroup> groups;
    std::vector<WebShortcut> shortcuts;
    Uuid renamed;
    {
        AppLaunch app(dir);
        renamed = app.store.profiles().front().id;
        fault->begin(database);
        if (HasFatalFailure()) return;
        app.store.addGroup("旅行", "#FF9500");
        app.store.editShortcuts([](auto& list) { list.front().title = "改过的捷径"; });
        app.store.addGroup("工作", "#34C759");  // the groups document again, still failing
        EXPECT_EQ(app.store.unwrittenKeys(),
                  (std::set<std::string>{storekeys::groups, storekeys::shortcuts}));
        groups = app.store.groups();
        shortcuts = app.store.shortcuts();

        fault->end();
        // A change of another document goes through, and takes the failed ones along.
        app.model.editIdentity(renamed);
        app.model.editName(renamed, "恢复后");
        EXPECT_THAT(app.store.unwrittenKeys(), testing::IsEmpty());
    }

    AppLaunch app(dir);
    EXPECT_EQ(app.store.groups(), groups);
    EXPECT_EQ(app.store.groups().back().name, "工作");
    EXPECT_EQ(app.store.shortcuts(), shortcuts);
    EXPECT_EQ(app.store.shortcuts().front().title, "改过的捷径");
    EXPECT_EQ(app.store.profile(renamed)->name, "恢复后");
}

TEST_P(WriteFailure, TheStoreSaysOnceThatWritesFailAndOnceThatTheyWorkAgain) {
    const auto paths = test::pathsIn(dir);
    auto fault = GetParam().make();
    DefaultsStore defaults(paths.defaultsFile);
    DirectoryDataRemover remover(paths);
    ProfileStore store(defaults, remover);
    std::vector<bool> said;
    store.signalWritesFailing.connect([&](bool failing) { said.push_back(failing); });
    EXPECT_FALSE(store.writesFailing());

    fault->begin(paths.defaultsFile);
    if (HasFatalFailure()) return;
    store.addGroup("一", "#FF3B30");
    EXPECT_TRUE(store.writesFailing());
    EXPECT_FALSE(store.lastWriteError().empty());
    store.addGroup("二", "#FF3B30");
    store.setSelectedID(store.profiles().front().id);
    store.persist();
    EXPECT_EQ(said, std::vector<bool>{true});

    fault->end();
    store.persist();
    EXPECT_FALSE(store.writesFailing());
    EXPECT_EQ(said, (std::vector<bool>{true, false}));
    store.addGroup("三", "#FF3B30");
    EXPECT_EQ(said, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFailure,
    testing::Values(
        // Every write refused, even in place: a device that fails writes.
        FaultCase{"EveryWriteRefused",
                  [] { return std::make_unique<FileSizeLimit>([](const std::filesystem::path&) { return 0; }); },
                  false},
        // A full disk: no byte more past the log's present end, so the next commit is torn.
        FaultCase{"DiskFull",
                  [] {
                      return std::make_unique<FileSizeLimit>([](const std::filesystem::path& db) {
                          return static_cast<rlim_t>(sizeOf(db.string() + "-wal") + 1000);
                      });
                  },
                  true},
        FaultCase{"AnotherProgramHoldsTheWriteLock", [] { return std::make_unique<WriteLockHeld>(); }, true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kivo
