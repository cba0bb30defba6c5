// The settings' export and import without a display: the work runs in steps on the main
// loop, reports progress, asks before replacing identities and leaves nothing on cancel.
#include <glib.h>
#include <gtest/gtest.h>

#include "../backup/backup_fixture.h"
#include "ui/backup_model.h"

namespace kivo {
namespace {

class BackupModelTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        home = std::make_unique<test::Home>(dir / "home");
        ProfileStore& store = home->open();
        store.addProfiles(1, std::nullopt, "", "");
        for (const auto& p : store.profiles()) {
            home->giveData(p.id, p.name);
            // Enough data for several steps.
            test::writeFile(home->paths.dataDir(p.id) / "IndexedDB" / "big", test::randomBytes(5u << 20, 3));
        }
        model = std::make_unique<BackupModel>(*home->store, *home->defaults, *home->remover, home->paths);
        model->signalChanged.connect([this] { fractions.push_back(model->fraction()); });
    }
    void TearDown() override {
        model.reset();
        home->close();
        TempDirTest::TearDown();
    }
    // Turns the main loop until the run stops working.
    void runLoop() {
        for (int i = 0; i < 100000 && model->phase() == BackupModel::Phase::working; ++i)
            g_main_context_iteration(nullptr, TRUE);
    }

    std::unique_ptr<test::Home> home;
    std::unique_ptr<BackupModel> model;
    std::vector<double> fractions;
};

TEST_F(BackupModelTest, ExportAndImportRunInStepsAndAskBeforeReplacing) {
    const auto file = dir / BackupModel::suggestedFileName();
    model->startExport(file);
    // Nothing is done before the main loop turns: the window stays responsive.
    EXPECT_EQ(model->phase(), BackupModel::Phase::working);
    EXPECT_EQ(model->title(), "导出身份");
    EXPECT_FALSE(std::filesystem::exists(file));
    runLoop();
    ASSERT_EQ(model->phase(), BackupModel::Phase::finished);
    EXPECT_FALSE(model->failed()) << model->message();
    EXPECT_NE(model->message().find("已导出 2 个身份"), std::string::npos) << model->message();
    EXPECT_TRUE(std::filesystem::exists(file));
    // Progress went up through several steps.
    EXPECT_GE(fractions.size(), 4u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(model->fraction(), 1.0);

    fractions.clear();
    model->startImport(file);
    runLoop();
    ASSERT_EQ(model->phase(), BackupModel::Phase::askingReplace);
    EXPECT_EQ(model->replaceQuestion(), "替换 2 个已有身份？");
    model->answerReplace(false);
    runLoop();
    ASSERT_EQ(model->phase(), BackupModel::Phase::finished);
    EXPECT_EQ(model->message(), "已导入：新增 0 个身份，保留 2 个已有身份不变。");
    EXPECT_EQ(home->store->profiles().size(), 2u);
}

TEST_F(BackupModelTest, ABadBackupEndsWithItsReasonAndCancelLeavesNothing) {
    const auto file = dir / "backup.tar.zst";
    model->startExport(file);
    g_main_context_iteration(nullptr, TRUE);
    ASSERT_TRUE(model->cancellable());
    model->cancel();
    EXPECT_EQ(model->phase(), BackupModel::Phase::idle);
    for (const auto& f : std::filesystem::directory_iterator(dir)) EXPECT_EQ(f.path().filename(), "home");

    test::writeFile(file, "not a backup");
    model->startImport(file);
    runLoop();
    ASSERT_EQ(model->phase(), BackupModel::Phase::finished);
    EXPECT_TRUE(model->failed());
    EXPECT_NE(model->message().find("已损坏或不完整"), std::string::npos) << model->message();
}

}  // namespace
}  // namespace kivo
