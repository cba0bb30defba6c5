// Export and import on real homes: SQLite settings files, website data folders, archives.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "backup/backup_format.h"
#include "backup/home_in_use.h"
#include "backup_fixture.h"

namespace kivo {
namespace {

using test::Home;
using test::readFile;
using test::snapshotTree;
using test::writeFile;

// One archive member as these tests read or write it. type is a libarchive file type. link is a
// symbolic link's target for AE_IFLNK, or a hard link's target for a regular entry, in which case
// no data is written.
struct Entry {
    std::string name;
    std::string data;
    unsigned type = AE_IFREG;
    std::string link;
};

// Reads a zstd-compressed tar into memory in archive order, pulling each member's data in 64 KiB
// chunks until archive_read_data returns zero or an error. If the file cannot be opened, that is
// recorded as a test failure and no entries come back. EXPECT is used because ASSERT needs a void
// function.
std::vector<Entry> readArchive(const std::filesystem::path& file) {
    std::vector<Entry> entries;
    archive* a = archive_read_new();
    archive_read_support_format_tar(a);
    archive_read_support_filter_zstd(a);
    EXPECT_EQ(archive_read_open_filename(a, file.c_str(), 65536), ARCHIVE_OK);
    archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
        Entry entry{archive_entry_pathname(e), "", archive_entry_filetype(e), ""};
        char buffer[65536];
        la_ssize_t n;
        while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) entry.data.append(buffer, static_cast<std::size_t>(n));
        entries.push_back(std::move(entry));
    }
    archive_read_free(a);
    return entries;
}

// Writes the entries back in pax format with permission 0600, in the given order and with their
// bytes as they stand. An edited entry is written as edited, and the manifest entry as given.
// ASSERT may stop here because the function returns void.
void writeArchive(const std::filesystem::path& file, const std::vector<Entry>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_zstd(a);
    ASSERT_EQ(archive_write_open_filename(a, file.c_str()), ARCHIVE_OK);
    for (const auto& entry : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, entry.name.c_str());
        archive_entry_set_filetype(e, entry.type);
        archive_entry_set_perm(e, 0600);
        if (entry.type == AE_IFLNK) archive_entry_set_symlink(e, entry.link.c_str());
        if (!entry.link.empty() && entry.type == AE_IFREG) archive_entry_set_hardlink(e, entry.link.c_str());
        // Links carry no data in the archive, so their size is zero. Only a plain regular entry
        // gets its data's length and then its bytes.
        archive_entry_set_size(e, entry.type == AE_IFREG && entry.link.empty() ? static_cast<la_int64_t>(entry.data.size()) : 0);
        archive_write_header(a, e);
        if (entry.type == AE_IFREG && entry.link.empty()) archive_write_data(a, entry.data.data(), entry.data.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// Throws rather than returning an end iterator. A rewrite that looks up a name the export does not
// write then fails the test, instead of editing nothing.
Entry& entryNamed(std::vector<Entry>& entries, const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries.end()) throw std::runtime_error("no entry " + name);
    return *it;
}

class BackupTest : public test::TempDirTest {
protected:
    // Both homes live under the fixture's temporary folder, as a and b. Neither is opened here,
    // and each test opens what it needs.
    void SetUp() override {
        TempDirTest::SetUp();
        source = std::make_unique<Home>(dir / "a");
        target = std::make_unique<Home>(dir / "b");
    }

    // Home A: three identities with website data, a group of its own, an address, a shortcut address.
    void fillSource() {
        // The source stays open after fillSource, and tests compare the target with these
        // in-memory records.
        ProfileStore& store = source->open();
        store.addGroup("客户甲", "#112233");
        const Uuid group = store.groups().back().id;
        const auto made = store.addProfiles(2, group, "店铺", "");
        // ids holds the identity the store starts with first, then the two added ones, which is
        // also their order in profiles(). Tests index website data and the selection by this
        // order.
        ids = {store.profiles()[0].id, made[0].id, made[1].id};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            store.saveLastURL(ids[i], "https://shop.example/item/" + std::to_string(i));
            source->giveData(ids[i], "member-" + std::to_string(i));
        }
        store.setSelectedID(ids[1]);
        store.setAddresses({{Uuid::random(), "张三", "13800138000", "广东省", "深圳市", "南山区", "科技园1号", "公司"}});
        // The second shortcut gets its own URL, so the merge test can tell that the backup's
        // shortcut list arrived.
        store.editShortcuts([](auto& list) { list[1].url = "https://shop.example/cart"; });
    }

    // Expects three identities, the count fillSource leaves, so only tests that ran fillSource may
    // call this.
    std::filesystem::path exportSource(const std::string& name = "backup.tar.zst") {
        const auto file = dir / name;
        backup::ExportJob job(source->paths, file);
        EXPECT_TRUE(backup::runToEnd(job)) << job.error();
        EXPECT_EQ(job.identityCount(), 3u);
        return file;
    }

    std::unique_ptr<Home> source;
    std::unique_ptr<Home> target;
    std::vector<Uuid> ids;
};

// Export, then import into a fresh home: the same records, the same website data, no cache.
TEST_F(BackupTest, AFreshHomeTakesTheWholeBackup) {
    fillSource();
    // Every done value is collected. The callback must never report done above total, and the
    // values must never go down.
    std::vector<std::uint64_t> progress;
    const auto file = dir / "backup.tar.zst";
    {
        backup::ExportJob job(source->paths, file);
        job.setProgressCallback([&](std::uint64_t done, std::uint64_t total) {
            EXPECT_LE(done, total);
            progress.push_back(done);
        });
        ASSERT_TRUE(backup::runToEnd(job)) << job.error();
        EXPECT_GT(job.archiveSize(), 0u);
        EXPECT_EQ(job.archiveSize(), std::filesystem::file_size(file));
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // No member name contains "cache", so cache folders stay out of the archive. manifest.json is
    // the last member, which the "no manifest" case below relies on when it drops the last entry.
    for (const auto& e : readArchive(file)) EXPECT_EQ(e.name.find("cache"), std::string::npos) << e.name;
    EXPECT_EQ(readArchive(file).back().name, "manifest.json");

    // importInto uses the home's open store and defaults, so the target is opened first.
    target->open();
    const auto outcome = test::importInto(*target, file, false);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.existing, 0u);
    EXPECT_EQ(outcome.summary.added, 3u);
    EXPECT_EQ(target->store->profiles(), source->store->profiles());
    EXPECT_EQ(target->store->groups(), source->store->groups());
    EXPECT_EQ(target->store->shortcuts(), source->store->shortcuts());
    EXPECT_EQ(target->store->addresses(), source->store->addresses());
    EXPECT_EQ(target->store->selectedID(), ids[1]);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(target->cookie(ids[i]), "mstoken=member-" + std::to_string(i));
        EXPECT_EQ(target->localStorage(ids[i]), "member-" + std::to_string(i));
        EXPECT_EQ(readFile(target->paths.dataDir(ids[i]) / "deviceidhashsalts/1/salt"),
                  readFile(source->paths.dataDir(ids[i]) / "deviceidhashsalts/1/salt"));
        EXPECT_FALSE(std::filesystem::exists(target->paths.cacheDir(ids[i]) / "WebKitCache"));
    }
    // What was imported is stored: a new launch reads the same.
    ProfileStore& again = target->open();
    EXPECT_EQ(again.profiles(), source->store->profiles());
    // No staging folder is left behind.
    for (const auto& f : std::filesystem::directory_iterator(target->root))
        EXPECT_EQ(f.path().filename().string().find(".kivobrowser-import"), std::string::npos);
}

// A home with some of the same identities: they are counted for the question and replaced
// only when agreed; new ones are added; groups, shortcuts and addresses are not doubled.
TEST_F(BackupTest, OverlappingIdentitiesAreCountedAndMergedWithoutDuplicates) {
    fillSource();
    const auto file = exportSource();

    // The target gets its own first identity plus a copy of the source's first identity, renamed
    // and given different website data. Exactly one identity overlaps the backup.
    ProfileStore& store = target->open();
    BrowserProfile shared = source->store->profiles()[0];
    shared.name = "本机改过的名字";
    store.setProfiles({store.profiles()[0], shared});
    store.persist();
    const Uuid own = store.profiles()[0].id;
    target->giveData(shared.id, "local-login");
    // The same address as the source's, but under a new random id. It stays one address after both
    // imports, so addresses are matched by content, not by id.
    store.setAddresses({{Uuid::random(), "张三", "13800138000", "广东省", "深圳市", "南山区", "科技园1号", "公司"}});
    const std::size_t groupsBefore = store.groups().size();

    // Declined: the shared identity keeps its record and its login.
    auto outcome = test::importInto(*target, file, false);
    ASSERT_EQ(outcome.error, "");
    // existing counts the overlap before the choice is made. When declined, the overlapping
    // identity is kept as it is and the two others are added.
    EXPECT_EQ(outcome.existing, 1u);
    EXPECT_EQ(outcome.summary.added, 2u);
    EXPECT_EQ(outcome.summary.kept, 1u);
    ASSERT_EQ(store.profiles().size(), 4u);
    // Identities already here keep their positions and the added ones follow. So profiles()[2] is
    // a backup identity, and its group is the backup's own.
    EXPECT_EQ(store.profiles()[0].id, own);
    EXPECT_EQ(store.profiles()[1].name, "本机改过的名字");
    EXPECT_EQ(target->cookie(shared.id), "mstoken=local-login");
    EXPECT_EQ(target->cookie(ids[2]), "mstoken=member-2");
    // The four built-in groups match by name; only the backup's own group is new.
    EXPECT_EQ(store.groups().size(), groupsBefore + 1);
    EXPECT_EQ(store.groupName(store.profiles()[2].groupID), "客户甲");
    EXPECT_EQ(store.addresses().size(), 1u);
    EXPECT_EQ(store.shortcuts().size(), 4u);
    EXPECT_EQ(store.shortcuts()[1].url, "https://shop.example/cart");
    // When merging into a home that has identities, its selection stays where it was.
    EXPECT_EQ(store.selectedID(), own);

    // Agreed: it is replaced in place, data and all; importing twice adds nothing twice.
    outcome = test::importInto(*target, file, true);
    ASSERT_EQ(outcome.error, "");
    // After the first import all three backup identities exist here, so all three count as
    // existing and are replaced. The total stays at four because replacing happens in place.
    EXPECT_EQ(outcome.existing, 3u);
    EXPECT_EQ(outcome.summary.replaced, 3u);
    EXPECT_EQ(outcome.summary.added, 0u);
    ASSERT_EQ(store.profiles().size(), 4u);
    EXPECT_EQ(store.profiles()[1].name, source->store->profiles()[0].name);
    // Replacing also overwrites the locally changed website data with the backup's.
    EXPECT_EQ(target->cookie(shared.id), "mstoken=member-0");
    EXPECT_EQ(store.groups().size(), groupsBefore + 1);
    EXPECT_EQ(store.addresses().size(), 1u);
}

// Every kind of bad archive is refused with its reason, and the home is byte for byte as it was.
TEST_F(BackupTest, BadArchivesAreRefusedAndTheHomeStaysAsItWas) {
    fillSource();
    // With the source closed, no connection of this process holds the settings file, so the
    // snapshot reflects the files alone.
    source->close();
    // Exporting reads the home without leaving a trace (no "-wal" or "-shm" files either).
    const auto sourceBefore = snapshotTree(source->root);
    const auto good = exportSource();
    EXPECT_EQ(test::changedFiles(sourceBefore, snapshotTree(source->root)), std::vector<std::string>{});
    // Injected entries use a valid fresh id, so their names fit the identities/<id> layout. Only
    // the dot-dot part or the link is left to be refused.
    const std::string badId = Uuid::random().toString();
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::vector<std::string> reasons;  // any of these
    };
    // Turns an edit of the good archive's entries into a case maker that reads, edits and writes
    // back. edit is captured by value because the maker outlives this call. good is captured by
    // reference and lives until the cases run.
    const auto rewrite = [&](std::function<void(std::vector<Entry>&)> edit) {
        return [&, edit](const std::filesystem::path& out) {
            auto entries = readArchive(good);
            edit(entries);
            writeArchive(out, entries);
        };
    };
    // Removing the first entry or changing a byte of defaults.sqlite3 leaves an archive that still
    // reads. Only the manifest's checksums catch these cases. Dropping the last entry removes the
    // manifest, which makes the archive incomplete. The inserted entries go right after the first
    // member, before the manifest. An absolute name points at dir/evil.
    const std::vector<Case> cases = {
        {"damaged",
         [&](const std::filesystem::path& out) {
             std::string bytes = readFile(good);
             // Flips a 512-byte span starting a third of the way in. Depending on where it lands,
             // decompression fails or a checksum differs, so either reason is accepted.
             for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 512; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
             writeFile(out, bytes);
         },
         {"已损坏", "校验和"}},
        {"truncated", [&](const std::filesystem::path& out) { writeFile(out, readFile(good).substr(0, std::filesystem::file_size(good) / 2)); },
         {"已损坏或不完整"}},
        {"not an archive", [&](const std::filesystem::path& out) { writeFile(out, "hello, this is text"); }, {"已损坏或不完整"}},
        {"other format version",
         rewrite([](auto& entries) {
             auto& m = entryNamed(entries, "manifest.json").data;
             // 18 is the length of "formatVersion": 1 with its quotes and space, so the export
             // must write exactly that spacing. If it does not, find returns npos and replace
             // throws out_of_range.
             m.replace(m.find("\"formatVersion\": 1"), 18, "\"formatVersion\": 2");
         }),
         {"格式版本是 2"}},
        {"checksum mismatch", rewrite([&](auto& entries) { entryNamed(entries, "defaults.sqlite3").data[100] ^= 1; }),
         {"校验和"}},
        {"entry missing", rewrite([&](auto& entries) { entries.erase(entries.begin()); }), {"校验和"}},
        {"no manifest", rewrite([](auto& entries) { entries.pop_back(); }), {"已损坏或不完整"}},
        {"absolute name", rewrite([&](auto& entries) { entries.insert(entries.begin() + 1, Entry{(dir / "evil").string(), "x", AE_IFREG, ""}); }),
         {"不安全"}},
        {"dot-dot name",
         rewrite([&](auto& entries) { entries.insert(entries.begin() + 1, Entry{"identities/" + badId + "/../../../evil", "x", AE_IFREG, ""}); }),
         {"不安全"}},
        {"symbolic link",
         rewrite([&](auto& entries) {
             // The symbolic link's target is an absolute path outside the home. It must be refused
             // as a link, not followed.
             entries.insert(entries.begin() + 1, Entry{"identities/" + badId + "/link", "", AE_IFLNK, (dir / "evil").string()});
         }),
         {"链接"}},
        {"hard link",
         rewrite([&](auto& entries) {
             // A hard link whose target climbs out through parent folders, with no data of its
             // own.
             entries.insert(entries.begin() + 1, Entry{"identities/" + badId + "/link", "", AE_IFREG, "../../../../evil"});
         }),
         {"链接"}},
    };

    // The home has an identity of its own with data, and is closed (as for the command line).
    target->open();
    // The target's own identity is saved and given website data, then the home is closed. The
    // snapshot therefore covers settings and data files with no open connection.
    target->store->persist();
    target->giveData(target->store->profiles()[0].id, "mine");
    target->close();
    const auto before = snapshotTree(target->root);
    ASSERT_FALSE(before.empty());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own file, named by its index, which comes from the element's address
        // within the vector.
        const auto bad = dir / (std::string("bad-") + std::to_string(&c - cases.data()));
        c.make(bad);
        // Only staging runs, so the commit is never reached. Its message must give the case's
        // reason and also say that existing data is untouched.
        backup::ImportStaging staging(target->paths, bad);
        EXPECT_FALSE(backup::runToEnd(staging));
        const std::string& why = staging.error();
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const auto& r) { return why.find(r) != std::string::npos; }))
            << why;
        EXPECT_NE(why.find("现有数据没有改动"), std::string::npos) << why;
        // No case may create dir/evil, where the absolute name and the symbolic link point.
        EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
    }
    // Across all cases, staging leaves the target home unchanged, its staging folders included.
    EXPECT_EQ(test::changedFiles(before, snapshotTree(target->root)), std::vector<std::string>{});
}

// The settings database copied while another process keeps writing it: the copy is of one
// instant (two keys written in one transaction always agree) and a whole database.
TEST_F(BackupTest, ExportWhileTheStoreIsWrittenIsAConsistentCopy) {
    fillSource();
    source->close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child writes without end. Each transaction sets test.a to the counter followed by 200000
    // x's, and test.b to the counter alone. In a copy of one instant, a without its padding equals
    // b. The busy timeout makes the child wait on a lock held by the export rather than fail the
    // write.
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(source->paths.defaultsFile.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
        const std::string big(200000, 'x');  // overflow pages: a torn copy would show
        for (int n = 0;; ++n) {
            const std::string v = std::to_string(n);
            const std::string sql = "BEGIN; INSERT OR REPLACE INTO defaults VALUES('test.a','" + v + big + "');"
                                    "INSERT OR REPLACE INTO defaults VALUES('test.b','" + v + "'); COMMIT;";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            // After the 21st transaction (n is 20) the parent is told to start, so exports begin
            // with writes already under way.
            if (n == 20) (void)!write(ready[1], "r", 1);
        }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);

    // Each round exports, then only stages the archive into a separate home. The settings rows are
    // read from the staged file, so nothing is committed.
    for (int round = 0; round < 5; ++round) {
        const auto file = dir / ("live-" + std::to_string(round) + ".tar.zst");
        backup::ExportJob job(source->paths, file);
        ASSERT_TRUE(backup::runToEnd(job)) << job.error();
        Home copy(dir / ("copy-" + std::to_string(round)));
        backup::ImportStaging staging(copy.paths, file);
        ASSERT_TRUE(backup::runToEnd(staging)) << staging.error();
        const auto rows = backup::readSettingsRows(staging.stagingDir() / "defaults.sqlite3");
        ASSERT_TRUE(rows);
        std::string a, b;
        for (const auto& row : *rows) {
            // Stripping the 200000-byte padding leaves the counter. If the key is missing, b stays
            // empty, and EXPECT_FALSE below reports it.
            if (row.key == "test.a") a = row.bytes.substr(0, row.bytes.size() - 200000);
            if (row.key == "test.b") b = row.bytes;
        }
        EXPECT_FALSE(b.empty());
        EXPECT_EQ(a, b);
        // Each staged copy must still hold all three identities while the writer runs.
        EXPECT_EQ(staging.contents().profiles.size(), 3u);
    }
    // The writer never exits on its own. SIGKILL ends it, and waitpid reaps it.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

// A disk that fills up during the export: the export fails with that reason, and neither a
// half file nor a temporary one is left; a file already under the name keeps its bytes.
// The full disk is a file size limit in a child process (no root or small file system needed).
TEST_F(BackupTest, AFullDiskLeavesNoFileUnderTheChosenName) {
    fillSource();
    // Three 300000-byte random blobs, which compression cannot shrink, push the archive well past
    // the 262144-byte limit set in the child.
    for (const auto& id : ids) writeFile(source->paths.dataDir(id) / "IndexedDB" / "blob", test::randomBytes(300000, 7));
    source->close();
    const auto out = dir / "out";
    std::filesystem::create_directories(out);
    const auto file = out / "backup.tar.zst";
    writeFile(file, "the previous backup");

    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails instead of killing the process. The
        // export then sees a write error that it must report as a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        backup::ExportJob job(source->paths, file);
        const bool ok = backup::runToEnd(job);
        // The exit status carries the outcome to the parent: 0 is the expected failure with the
        // full-disk message, 1 is a success, 2 is any other error.
        _exit(ok ? 1 : job.error().find("磁盘空间不足") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the export succeeded, 2: another reason";
    // The earlier file keeps its bytes, and out holds nothing else, neither a partial archive nor
    // a temporary file.
    EXPECT_EQ(readFile(file), "the previous backup");
    std::vector<std::string> left;
    for (const auto& f : std::filesystem::directory_iterator(out)) left.push_back(f.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"backup.tar.zst"});
}

// The command line must not import into a home the running app has open.
TEST_F(BackupTest, AHomeIsInUseWhileAnotherProcessHasItsSettingsOpen) {
    // Opening and closing once creates the settings file, so the first check sees an existing file
    // that is not in use.
    source->open();
    source->close();
    EXPECT_FALSE(backup::settingsInUse(source->paths.defaultsFile));
    int ready[2], stop[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(stop), 0);
    const pid_t app = fork();
    if (app == 0) {
        // The child writes a key and keeps its DefaultsStore open until told to stop.
        // settingsInUse must report the file in use only while the child is alive.
        DefaultsStore open(source->paths.defaultsFile);
        open.setString("x", "y");
        (void)!write(ready[1], "r", 1);
        char c;
        (void)!read(stop[0], &c, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_TRUE(backup::settingsInUse(source->paths.defaultsFile));
    (void)!write(stop[1], "s", 1);
    waitpid(app, nullptr, 0);
    EXPECT_FALSE(backup::settingsInUse(source->paths.defaultsFile));
}

// Accepted names are manifest.json, defaults.sqlite3 and paths under identities/<uppercase id>,
// including the bare id folder, a trailing slash and spaces. Rejected names are empty names,
// absolute paths, dot and dot-dot parts, empty parts, ids that are not UUIDs or have a lowercase
// letter, other top-level names, and the identities folder alone.
TEST(BackupEntryNames, OnlyRelativeNamesInsideTheLayoutAreAccepted) {
    const std::string id = "5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507";
    for (const std::string& ok : std::vector<std::string>{"manifest.json", "defaults.sqlite3", "identities/" + id + "/cookies.sqlite",
                                 "identities/" + id + "/storage/a b/LocalStorage/", "identities/" + id})
        EXPECT_TRUE(backup::safeEntryPath(ok)) << ok;
    for (const std::string& bad : std::vector<std::string>{"", "/etc/passwd", "../x", "identities/" + id + "/../../x", "identities/" + id + "/./x",
                                  "identities/" + id + "//x", "identities/not-a-uuid/x", "identities/" + std::string(id).replace(0, 1, "e") + "/x",
                                  "other.txt", "identities"})
        EXPECT_FALSE(backup::safeEntryPath(bad)) << bad;
}

}  // namespace
}  // namespace kivo
