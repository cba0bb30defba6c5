// `kivobrowser --export` and `--import` as a script runs them: the installed binary, a home
// in KIVOBROWSER_HOME, the exit status and the message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backup_fixture.h"

namespace kivo {
namespace {

using test::Home;
using test::snapshotTree;

// status stays -1 unless the shell run ends in a normal exit. message holds standard error only.
struct CommandRun {
    int status = -1;
    std::string message;
};

// Runs the installed binary with KIVOBROWSER_HOME pointing at the given home. Standard input comes
// from /dev/null, so any confirmation prompt reads end of file, as it would in a script.
// KIVOBROWSER_BIN is a string literal joined to the quotes beside it. Each call overwrites the
// same stderr.txt in scratch.
CommandRun kivobrowser(const Home& home, const std::string& args, const std::filesystem::path& scratch) {
    const auto err = scratch / "stderr.txt";
    const std::string command = "KIVOBROWSER_HOME='" + home.root.string() + "' '" KIVOBROWSER_BIN "' " + args + " 2>'" +
                                err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readFile(err)};
}

class BackupCommandTest : public test::TempDirTest {
protected:
    // The source gets two new identities next to the one its store already has, each with website
    // data. That makes the three the export messages count. The home is then closed, so the binary
    // finds it not in use.
    void SetUp() override {
        TempDirTest::SetUp();
        source = std::make_unique<Home>(dir / "a");
        target = std::make_unique<Home>(dir / "b");
        ProfileStore& store = source->open();
        store.addProfiles(2, std::nullopt, "", "");
        for (const auto& p : store.profiles()) source->giveData(p.id, p.name);
        source->close();
    }
    std::unique_ptr<Home> source;
    std::unique_ptr<Home> target;
};

TEST_F(BackupCommandTest, ExportThenImportIntoAFreshHomeAndAgainOnlyWithReplace) {
    const std::string file = (dir / "all.tar.zst").string();
    CommandRun run = kivobrowser(*source, "--export '" + file + "'", dir);
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_NE(run.message.find("已导出 3 个身份"), std::string::npos) << run.message;

    run = kivobrowser(*target, "--import '" + file + "'", dir);
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_NE(run.message.find("新增 3 个身份"), std::string::npos) << run.message;
    // The source is reopened only to read its saved records, then closed again before the target
    // is compared with them.
    const auto expected = source->open().profiles();
    source->close();
    EXPECT_EQ(target->open().profiles(), expected);
    EXPECT_EQ(target->cookie(expected[2].id), "mstoken=" + expected[2].name);
    target->close();

    // Same ids again: a script cannot answer the question, so nothing happens without --replace.
    const auto before = snapshotTree(target->root);
    run = kivobrowser(*target, "--import '" + file + "'", dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.message.find("3 个身份在这里已经存在"), std::string::npos) << run.message;
    EXPECT_NE(run.message.find("--replace"), std::string::npos) << run.message;
    // The refused import must leave every file of the target home exactly as it was, with nothing
    // added, removed or changed.
    EXPECT_EQ(test::changedFiles(before, snapshotTree(target->root)), std::vector<std::string>{});

    run = kivobrowser(*target, "--import '" + file + "' --replace", dir);
    EXPECT_EQ(run.status, 0) << run.message;
    EXPECT_NE(run.message.find("替换 3 个"), std::string::npos) << run.message;
    EXPECT_EQ(target->open().profiles().size(), 3u);
}

TEST_F(BackupCommandTest, RefusalsExitWithAReasonAndChangeNothing) {
    const auto file = dir / "all.tar.zst";
    ASSERT_EQ(kivobrowser(*source, "--export '" + file.string() + "'", dir).status, 0);
    const auto before = snapshotTree(source->root);

    const auto cut = dir / "cut.tar.zst";
    test::writeFile(cut, test::readFile(file).substr(0, std::filesystem::file_size(file) / 2));
    // An archive cut to half its size must be refused with status 1 and the damaged-or-incomplete
    // message.
    CommandRun run = kivobrowser(*source, "--import '" + cut.string() + "'", dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.message.find("已损坏或不完整"), std::string::npos) << run.message;

    // A file that does not exist is a refusal with status 1 as well, not a usage error.
    run = kivobrowser(*source, "--import '" + (dir / "missing.tar.zst").string() + "'", dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.message.find("无法打开备份文件"), std::string::npos) << run.message;

    // While the app has the home open (another process here), import waits for it to close.
    int ready[2], stop[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(stop), 0);
    // The child stands in for the running app. It holds the settings file open through
    // DefaultsStore, writes one byte on the ready pipe, and then blocks on the stop pipe. The
    // parent waits for that byte, so the import is sure to find the home in use.
    const pid_t app = fork();
    if (app == 0) {
        {  // closed before the process ends, as the app closes it
            DefaultsStore open(source->paths.defaultsFile);
            (void)!write(ready[1], "r", 1);
            char c;
            (void)!read(stop[0], &c, 1);
        }
        // _exit keeps the forked child from running the inherited static destructors and flushing
        // buffered output a second time.
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    run = kivobrowser(*source, "--import '" + file.string() + "' --replace", dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.message.find("请先关闭它再导入"), std::string::npos) << run.message;
    // Export is fine meanwhile.
    EXPECT_EQ(kivobrowser(*source, "--export '" + (dir / "live.tar.zst").string() + "'", dir).status, 0);
    (void)!write(stop[1], "s", 1);
    // The snapshot is compared only after the child has exited. This way the closing of its
    // DefaultsStore is covered too. The export of live.tar.zst writes outside the source home.
    waitpid(app, nullptr, 0);
    EXPECT_EQ(test::changedFiles(before, snapshotTree(source->root)), std::vector<std::string>{});

    // --import with no file is a usage error. It gives status 2, and the usage text goes to
    // standard error.
    run = kivobrowser(*source, "--import", dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.message.find("用法"), std::string::npos) << run.message;
}

}  // namespace
}  // namespace kivo
