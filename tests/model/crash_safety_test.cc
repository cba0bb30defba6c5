#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "store_fixture.h"

using namespace kivo;

namespace {

// Keeps the store busy rewriting every document until it is killed; writes a byte to
// `ready` once every document has been written at least once.
[[noreturn]] void writeForever(const AppPaths& paths, int ready) {
    DefaultsStore defaults(paths.defaultsFile);
    DirectoryDataRemover remover(paths);
    ProfileStore store(defaults, remover);
    for (int round = 0;; ++round) {
        store.addProfiles(7, std::nullopt, "批量", "note");
        store.touch(store.profiles().back().id);
        store.editAddresses([&](auto& list) {
            list.push_back(AddressEntry{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区",
                                        std::string(200 + round % 50, 'x'), "公司"});
        });
        store.addGroup("组 " + std::to_string(round), "#123456");
        store.setSelectedID(store.profiles()[static_cast<std::size_t>(round) % store.profiles().size()].id);
        if (round == 0) {
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(2);
        }
        if (store.profiles().size() > 400) {
            std::set<Uuid> ids;
            for (std::size_t i = 1; i < store.profiles().size(); ++i) ids.insert(store.profiles()[i].id);
            store.remove(ids);
            store.setAddresses({});
            store.setGroups({});
        }
    }
}

}  // namespace

using CrashSafety = test::StoreTest;

TEST_F(CrashSafety, KillingAWriterLeavesEveryDocumentWhole) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayMs(0, 200);
    std::size_t identitiesSeen = 0;
    for (int round = 0; round < 8; ++round) {
        defaults.reset();  // the child owns the file while it runs
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(paths, ready[1]);
        close(ready[1]);
        // The kill lands at a random moment after the first full round, however slow the
        // writer is (a sanitizer build, a busy machine).
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayMs(rng)) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        defaults = std::make_unique<DefaultsStore>(paths.defaultsFile);
        EXPECT_FALSE(defaults->movedAside());
        for (const char* key : {storekeys::groups, storekeys::shortcuts, storekeys::addresses}) {
            auto bytes = defaults->data(key);
            ASSERT_TRUE(bytes) << key;
        }
        if (auto bytes = defaults->data(storekeys::profiles)) {
            auto profiles = json::decodeProfiles(*bytes);
            ASSERT_TRUE(profiles) << "round " << round;
            identitiesSeen = std::max(identitiesSeen, profiles->size());
        }
        EXPECT_TRUE(json::decodeGroups(*defaults->data(storekeys::groups)));
        EXPECT_TRUE(json::decodeShortcuts(*defaults->data(storekeys::shortcuts)));
        EXPECT_TRUE(json::decodeAddresses(*defaults->data(storekeys::addresses)));
        // The app starts on it without falling back or copying damage.
        auto& s = launch();
        for (const auto& key : defaults->keys()) EXPECT_EQ(key.find(".damaged-"), std::string::npos) << key;
        EXPECT_TRUE(s.selectedID());
    }
    EXPECT_GT(identitiesSeen, 1u);  // the writer did get to write
}
