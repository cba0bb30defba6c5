// One address to many identities on screen, without windows: the picker's groups, search and
// choice, the sheets the run opens and closes, the log's lines (also of a run the app did not
// live to end), retry and the login check's line. The run is the real one, on a real store;
// only the submitter answers from a table.
#include <gtest/gtest.h>

#include <glib.h>

#include <map>

#include "browser/batch_submit_run.h"
#include "model/login_marks.h"
#include "ui/batch_submit_model.h"
#include "screen_fixture.h"

namespace kivo {
namespace {

// Answers on the next turn from `answers` (success otherwise), as a page would.
class TableSubmitter : public AddressSubmitter {
public:
    // Outcomes by identity id; an id without one settles with "OK", which the run reports as
    // success.
    std::map<Uuid, ScriptOutcome> answers;
    std::vector<Uuid> submitted;

    // Records each submission in order and posts the outcome to the main loop instead of answering
    // at once, so just after start nothing is counted yet.
    void submit(const SubmissionJob& job, Done done) override {
        submitted.push_back(job.identity.id);
        auto outcome = answers.count(job.identity.id) ? answers.at(job.identity.id) : ScriptOutcome{ScriptSettled{"OK"}};
        tasks_.post([done = std::move(done), outcome] { done(outcome); });
    }

private:
    MainLoopTasks tasks_;
};

class BatchSubmitModelTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Four identities; 甲 and 丙 go into 红组, 乙 and 丁 stay ungrouped, which fixes the picker's
        // order below.
        ids = useProfiles({"甲", "乙", "丙", "丁"});
        store->addGroup("红组", "#FF0000");
        red = store->groups().back().id;
        editProfile(ids[0], [&](BrowserProfile& p) { p.groupID = red; });
        editProfile(ids[2], [&](BrowserProfile& p) { p.groupID = red; });
        build();
    }
    void TearDown() override {
        batch.reset();
        run.reset();
        marks.reset();
        logs.reset();
        ScreenTest::TearDown();
    }
    // As after a start of the app: the stored log and marks are read again.
    void build() {
        // Torn down from the model to the log store, the reverse of construction order, since
        // batch uses run and marks, and run uses logs and marks; the new objects read back what
        // the old ones stored in *defaults.
        batch.reset();
        run.reset();
        marks.reset();
        logs.reset();
        logs = std::make_unique<BatchSubmitLogStore>(*defaults);
        marks = std::make_unique<LoginMarks>(*defaults);
        run = std::make_unique<BatchSubmitRun>(*store, submitter, *logs, *marks);
        // The page lambda captures the fixture, so tests change `page` to change what the model
        // sees on screen.
        batch = std::make_unique<BatchSubmitModel>(*store, model->sheets(), *run, *marks, [this] { return page; });
    }
    void runToEnd() {
        // Each iteration may block until an event arrives; the bound stops a run that never ends
        // from hanging the test.
        for (int i = 0; i < 10000 && run->running(); ++i) g_main_context_iteration(nullptr, TRUE);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const LogLine& l : batch->logLines()) out.push_back(l.name + "：" + l.message);
        return out;
    }

    std::string page = "https://shop.example/p?token=A";
    const AddressEntry address{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园", "公司"};
    std::vector<Uuid> ids;
    Uuid red;
    TableSubmitter submitter;
    std::unique_ptr<BatchSubmitLogStore> logs;
    std::unique_ptr<LoginMarks> marks;
    std::unique_ptr<BatchSubmitRun> run;
    std::unique_ptr<BatchSubmitModel> batch;
};

TEST_F(BatchSubmitModelTest, PickerGroupsLikeTheListSearchesAndChoosesWholeGroups) {
    // 丙 is marked not logged in before the picker opens, so its entry shows "未登录".
    marks->noteSubmission(ids[2], SubmissionResult::notLoggedIn);
    batch->openPicker(address);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::batchPicker));

    using K = PickerEntry::Kind;
    auto shape = [&] {
        std::vector<std::string> out;
        for (const PickerEntry& e : batch->pickerEntries())
            out.push_back((e.kind == K::groupHeader ? "# " : "") + e.title + (e.chosen ? " ✓" : "") +
                          (e.loggedOut ? " 未登录" : ""));
        return out;
    };
    // Groups come first with their members, then "未分组" with the rest, members in store order.
    EXPECT_EQ(shape(), (std::vector<std::string>{"# 红组", "甲", "丙 未登录", "# 未分组", "乙", "丁"}));
    EXPECT_EQ(batch->pickerEntries()[1].dot, groupColor("#FF0000"));
    // Ungrouped entries have no colour dot.
    EXPECT_FALSE(batch->pickerEntries()[4].dot);

    // None chosen: the start button is disabled.
    EXPECT_FALSE(batch->canStart());
    EXPECT_EQ(batchStartLabel(batch->chosenCount()), "开始提交（0 个）");

    // chooseGroup chooses every member of the group.
    batch->chooseGroup(red);
    EXPECT_EQ(shape(), (std::vector<std::string>{"# 红组", "甲 ✓", "丙 ✓ 未登录", "# 未分组", "乙", "丁"}));
    batch->toggle(ids[1]);
    EXPECT_EQ(batchStartLabel(batch->chosenCount()), "开始提交（3 个）");
    EXPECT_TRUE(batch->canStart());
    // When all its visible members are already chosen, the same call unchooses them, leaving only
    // 乙.
    batch->chooseGroup(red);  // all of it chosen: "全选" again unchooses it
    EXPECT_EQ(batch->chosenCount(), 1u);

    // The search narrows the list and what "全选" takes.
    batch->setSearch("丁");
    EXPECT_EQ(shape(), (std::vector<std::string>{"# 未分组", "丁"}));
    batch->chooseGroup(std::nullopt);
    EXPECT_EQ(batch->chosenCount(), 2u);
    batch->setSearch("");

    // No shop page on screen: nothing can start.
    page = "about:blank";
    EXPECT_FALSE(batch->canStart());
}

TEST_F(BatchSubmitModelTest, ARunMovesFromThePickerToItsProgressToItsLogAndRetriesOnlyTheUnsuccessful) {
    // Both sheets are opened first to check that starting a run closes them.
    model->sheets().open(Sheet::addresses);
    model->sheets().open(Sheet::pasteConfirm);
    batch->openPicker(address);
    for (const Uuid& id : ids) batch->toggle(id);
    submitter.answers[ids[1]] = ScriptSettled{"NOT_LOGIN"};
    submitter.answers[ids[3]] = ScriptFailed{"请求超时"};

    batch->start();
    ASSERT_TRUE(batch->running());
    EXPECT_FALSE(model->sheets().isOpen(Sheet::batchPicker));
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pasteConfirm));
    EXPECT_FALSE(model->sheets().isOpen(Sheet::addresses));
    model->sheets().left(Sheet::addresses);  // the address book's window has gone
    EXPECT_TRUE(model->sheets().isOpen(Sheet::batchProgress));
    // Answers arrive on later turns, so nothing is counted yet and each entry starts as waiting.
    EXPECT_EQ(batch->progressText(), "正在提交 0 / 4");
    EXPECT_EQ(batch->logLines()[1].message, kWaitingEntryMessage);

    runToEnd();
    EXPECT_FALSE(model->sheets().isOpen(Sheet::batchProgress));
    model->sheets().left(Sheet::batchProgress);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::batchLog));
    EXPECT_EQ(messages(), (std::vector<std::string>{"甲：已添加收货地址并设为默认", "乙：当前身份未登录，请先在页面里登录后再试",
                                                    "丙：已添加收货地址并设为默认", "丁：调用失败：请求超时"}));
    // "NOT_LOGIN" marks 乙 as logged out; 丁's failure leaves a retryable entry too.
    EXPECT_TRUE(batch->isLoggedOut(ids[1]));
    EXPECT_TRUE(batch->canRetry());

    submitter.submitted.clear();
    submitter.answers.clear();
    // Retry resubmits only 乙 and 丁; the emptied answers make both succeed.
    batch->retryUnsuccessful();
    EXPECT_FALSE(model->sheets().isOpen(Sheet::batchLog));
    model->sheets().left(Sheet::batchLog);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::batchProgress));
    runToEnd();
    EXPECT_EQ(submitter.submitted, (std::vector<Uuid>{ids[1], ids[3]}));
    // A success clears the logged-out mark.
    EXPECT_FALSE(batch->isLoggedOut(ids[1]));
    EXPECT_FALSE(batch->canRetry());  // every identity has its success
}

TEST_F(BatchSubmitModelTest, AStoredLogOfARunTheAppDidNotEndShowsWhatFinishedAndWhatDidNot) {
    BatchSubmitLog log;
    log.address = address;
    log.pageOnScreen = page;
    log.entries = {{ids[0], "甲", SubmissionResult::succeeded, "已添加收货地址并设为默认"},
                   {ids[1], "乙", SubmissionResult::notLoggedIn, "当前身份未登录，请先在页面里登录后再试"},
                   {ids[2], "丙", std::nullopt, ""}};
    // ended = false stands for a run the app quit during; 丙 has no result and is shown with
    // kUnfinishedEntryMessage.
    log.ended = false;
    ASSERT_TRUE(logs->save(log));
    build();

    ASSERT_TRUE(batch->hasLog());
    EXPECT_EQ(messages(), (std::vector<std::string>{"甲：已添加收货地址并设为默认",
                                                    "乙：当前身份未登录，请先在页面里登录后再试",
                                                    std::string("丙：") + kUnfinishedEntryMessage}));
    model->sheets().open(Sheet::addresses);
    batch->openLogFromAddressBook();
    model->sheets().left(Sheet::addresses);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::batchLog));

    batch->retryUnsuccessful();
    runToEnd();
    // The unfinished 丙 is retried along with the not-logged-in 乙; 甲's success is not.
    EXPECT_EQ(submitter.submitted, (std::vector<Uuid>{ids[1], ids[2]}));
}

TEST_F(BatchSubmitModelTest, TheLoginCheckSaysWhatItFoundOrWhyItCouldNotStart) {
    std::function<void(std::size_t, std::size_t)> finish;
    std::string checkedPage;
    // The check receives the page on screen and returns false when it cannot start, here for
    // anything not https; otherwise it keeps `done` so the test finishes it later.
    batch->setLoginCheck([&](const std::string& p, std::function<void(std::size_t, std::size_t)> done) {
        checkedPage = p;
        if (p.rfind("https://", 0) != 0) return false;
        finish = std::move(done);
        return true;
    });
    batch->checkLogins();
    EXPECT_TRUE(batch->checking());
    EXPECT_EQ(batch->loginCheckSummary(), kLoginCheckRunningText);
    EXPECT_EQ(checkedPage, page);
    // done reports identities checked and how many were logged out: 4 and 1.
    finish(4, 1);
    EXPECT_FALSE(batch->checking());
    EXPECT_EQ(batch->loginCheckSummary(), "已检查 4 个身份，1 个未登录");

    page = "about:blank";
    // With "about:blank" the check refuses at once, so nothing runs and the summary asks for a
    // shop page.
    batch->checkLogins();
    EXPECT_FALSE(batch->checking());
    EXPECT_EQ(batch->loginCheckSummary(), kLoginCheckNeedsPageText);
}

}  // namespace
}  // namespace kivo
