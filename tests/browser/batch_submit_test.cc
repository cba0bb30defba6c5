// Submitting one address to many identities, without web views: which page each identity
// submits from, the run with its outcomes, stop and retry, the stored log (a real SQLite
// file, reopened after the run was killed) and the login marks.
#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <regex>

#include "browser/batch_submit_run.h"
#include "browser/submission_page.h"
#include "model/website_data_remover.h"
#include "../model/test_support.h"

namespace kivo {
namespace {

// Only parameters whose names, once percent-decoded, are exactly token or mstoken are removed, in
// the query and in the fragment alike; the separator goes with each removed pair, so
// "?token=A&shopId=9" becomes "?shopId=9". Names that merely contain token, differ in case, or
// values that contain it are kept, and an empty "?" or "#" stays as it is.
TEST(SubmissionPage, RemovesEveryLoginTokenAndKeepsTheRest) {
    struct Row { std::string in, out; };
    const Row rows[] = {
        {"https://s.example/p?token=A", "https://s.example/p"},
        {"https://s.example/p?token=A&shopId=9", "https://s.example/p?shopId=9"},
        {"https://s.example/p?shopId=9&mstoken=A&xid=1", "https://s.example/p?shopId=9&xid=1"},
        {"https://s.example/p?token=A&x=1&token=B&mstoken=C", "https://s.example/p?x=1"},  // repeated
        {"https://s.example/p?%74oken=A&ms%74oken=B&y=2", "https://s.example/p?y=2"},      // encoded names
        {"https://s.example/p?mytoken=A&token_x=1&tokens=2&Token=3", "https://s.example/p?mytoken=A&token_x=1&tokens=2&Token=3"},
        {"https://s.example/p?next=%3Ftoken%3DA&q=token", "https://s.example/p?next=%3Ftoken%3DA&q=token"},
        {"https://s.example/p", "https://s.example/p"},
        {"https://s.example/p?", "https://s.example/p?"},
        {"https://s.example/p?token&x=1", "https://s.example/p?x=1"},
        {"https://s.example/p?token=", "https://s.example/p"},
        {"https://s.example/p?a=1&&token=2", "https://s.example/p?a=1&"},
        {"https://s.example/p?x=%E4%B8%AD&token=A", "https://s.example/p?x=%E4%B8%AD"},
        {"https://s.example/p?%ZZ=1&token=A", "https://s.example/p?%ZZ=1"},
        // Fragments: kept, and the script reads parameters there too (hash-routed pages).
        {"https://s.example/p?token=A#sec", "https://s.example/p#sec"},
        {"https://s.example/#/addr?token=A&shopId=9", "https://s.example/#/addr?shopId=9"},
        {"https://s.example/h5/#/addr?shopId=9&mstoken=A", "https://s.example/h5/#/addr?shopId=9"},
        {"https://s.example/h5/#/addr?mstoken=A", "https://s.example/h5/#/addr"},
        {"https://s.example/p#token=A&b=1", "https://s.example/p#b=1"},
        {"https://s.example/p#", "https://s.example/p#"},
        {"https://s.example/p?q=1#top", "https://s.example/p?q=1#top"},
        {"https://s.example/p?token=A&q=?token=B#/a&token=C?x=1", "https://s.example/p?q=?token=B#/a?x=1"},
    };
    // Any "?", "&" or "#" followed by token= or mstoken= counts as a parameter a page script would
    // pick up.
    const std::regex scriptWouldRead("[?&#](ms)?token=");
    for (const auto& r : rows) {
        EXPECT_EQ(withoutLoginTokens(r.in), r.out) << r.in;
        // With no '#', find returns npos, the min gives size(), and substr yields an empty
        // fragment. Only the fragment is searched, so the last row's query value "?token=B" inside
        // q does not count, while its fragment "#/a?x=1" must hold none.
        const std::string fragment = r.out.substr(std::min(r.out.find('#'), r.out.size()));
        EXPECT_FALSE(std::regex_search(fragment, scriptWouldRead)) << r.in;
    }
}

TEST(SubmissionPage, OwnLastPageOnTheSameHostElseThePageOnScreenWithoutTokens) {
    struct Row {
        std::optional<std::string> lastURL;
        std::string onScreen;
        std::optional<std::string> page;
    };
    const Row rows[] = {
        {"https://shop.example/mine?token=OWN", "https://shop.example/p?token=A", "https://shop.example/mine?token=OWN"},
        {"https://SHOP.example:443/mine", "https://shop.example/p", "https://SHOP.example:443/mine"},
        {"http://shop.example/mine", "https://shop.example/p?token=A", "https://shop.example/p"},  // other default port
        {"https://shop.example:8443/mine", "https://shop.example/p?token=A", "https://shop.example/p"},
        {"https://other.example/x", "https://shop.example/p?token=A&shopId=1", "https://shop.example/p?shopId=1"},
        {std::nullopt, "https://shop.example/p?mstoken=A", "https://shop.example/p"},
        {"about:blank", "https://shop.example/p?token=A", "https://shop.example/p"},
        {"https://shop.example/mine", "about:blank", std::nullopt},
        {"https://shop.example/mine", "", std::nullopt},
        {"https://shop.example/mine", "file:///tmp/x.html", std::nullopt},
    };
    for (const auto& r : rows) {
        BrowserProfile p;
        p.lastURL = r.lastURL;
        // value_or("-") labels a missing lastURL in the failure output.
        EXPECT_EQ(submissionPageFor(p, r.onScreen), r.page) << r.lastURL.value_or("-") << " / " << r.onScreen;
    }
}

// A login needs a cookie named exactly "mstoken" with a non-empty value that is not HttpOnly;
// "MSTOKEN" or "token" alone do not count.
TEST(SubmissionPage, OnlyAReadableNonEmptyMstokenIsALogin) {
    struct Row { std::vector<CookieFacts> cookies; bool login; };
    const Row rows[] = {
        {{}, false},
        {{{"mstoken", "T", false}}, true},
        {{{"session", "x", false}, {"mstoken", "T", false}}, true},
        {{{"mstoken", "", false}}, false},
        {{{"mstoken", "T", true}}, false},  // HttpOnly: the page's script cannot read it
        {{{"MSTOKEN", "T", false}, {"token", "T", false}}, false},
    };
    // The cookie count is printed only to tell the failing row apart.
    for (const auto& r : rows) EXPECT_EQ(holdsLogin(r.cookies), r.login) << r.cookies.size();
}

// Only the exact text "OK" succeeds and "NOT_LOGIN" means not logged in; any other settled text
// fails with that text as its message, so lowercase "ok" fails. A settled outcome with no text
// gets a fixed message, and a script failure gets its reason behind a fixed prefix.
TEST(SubmissionOutcome, SameMessagesAsASingleSubmission) {
    struct Row { ScriptOutcome outcome; SubmissionResult result; std::string message; };
    const Row rows[] = {
        {ScriptSettled{"OK"}, SubmissionResult::succeeded, "已添加收货地址并设为默认"},
        {ScriptSettled{"NOT_LOGIN"}, SubmissionResult::notLoggedIn, "当前身份未登录，请先在页面里登录后再试"},
        {ScriptSettled{"FAIL:地址已满"}, SubmissionResult::failed, "FAIL:地址已满"},
        {ScriptSettled{"ok"}, SubmissionResult::failed, "ok"},
        {ScriptSettled{std::nullopt}, SubmissionResult::failed, "未知结果"},
        {ScriptFailed{"请求超时"}, SubmissionResult::failed, "调用失败：请求超时"},
    };
    for (const auto& r : rows) {
        const auto entry = outcomeEntry(r.outcome);
        EXPECT_EQ(entry.result, r.result) << r.message;
        EXPECT_EQ(entry.message, r.message);
    }
}

// A submitter whose answers the test gives: at once (on the next turn) from `answers`, or,
// for identities in `held`, when the test calls `release`.
class ScriptedSubmitter : public AddressSubmitter {
public:
    // Outcome per identity; an identity missing here answers ScriptSettled{"OK"}.
    std::map<Uuid, ScriptOutcome> answers;
    // Identities whose callback is kept in waiting instead of being answered.
    std::set<Uuid> held;
    // Every job received, in order, held ones included, so tests can count submissions and check
    // each job's page, address and identity.
    std::vector<SubmissionJob> jobs;
    // Holds at most one kept callback; a later held job replaces it.
    std::optional<Done> waiting;

    void submit(const SubmissionJob& job, Done done) override {
        jobs.push_back(job);
        if (held.count(job.identity.id)) {
            waiting = std::move(done);
            return;
        }
        auto outcome = answers.count(job.identity.id) ? answers.at(job.identity.id) : ScriptOutcome{ScriptSettled{"OK"}};
        // Posting the answer means done never runs inside submit; the run only sees it on a later
        // main-loop iteration, which spinUntil drives.
        tasks_.post([done = std::move(done), outcome] { done(outcome); });
    }
    // Precondition: a callback is waiting. It is moved out and reset before done runs, so if done
    // leads to another held submit, the new callback is not wiped afterwards.
    void release(ScriptOutcome outcome) {
        auto done = std::move(*waiting);
        waiting.reset();
        done(outcome);
    }

private:
    MainLoopTasks tasks_;
};

// Each iteration may block until some source is ready. The cap of 100000 ends the loop without
// reporting anything, so a condition that never holds shows up in the expectations that follow.
void spinUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 100000 && !done(); ++i) g_main_context_iteration(nullptr, TRUE);
}

class BatchSubmitTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        open();
        store->addProfiles(5, std::nullopt, "", "");
        // profiles()[2] is the identity ids[1] below, given its own page on shop.example. persist
        // writes the edit, so a reopened store reads it too.
        store->editProfiles([](auto& list) { list[2].lastURL = "https://shop.example/own?token=B"; });
        store->persist();
        // ids skips profiles()[0] and takes the five added profiles.
        for (std::size_t i = 1; i <= 5; ++i) ids.push_back(store->profiles()[i].id);
    }
    // Reopens everything on the same files, as after a restart. run, marks, logs and store are
    // dropped first, since they refer to the old defaults and remover, which are replaced just
    // after.
    void open() {
        run.reset();
        marks.reset();
        logs.reset();
        store.reset();
        defaults = std::make_unique<DefaultsStore>(dir / "defaults.sqlite3");
        remover = std::make_unique<DirectoryDataRemover>(AppPaths{dir / "defaults.sqlite3", dir / "d", dir / "c"});
        store = std::make_unique<ProfileStore>(*defaults, *remover);
        logs = std::make_unique<BatchSubmitLogStore>(*defaults);
        marks = std::make_unique<LoginMarks>(*defaults);
        run = std::make_unique<BatchSubmitRun>(*store, submitter, *logs, *marks);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& e : run->log()->entries) out.push_back(e.message);
        return out;
    }

    const std::string onScreen = "https://shop.example/page?token=A&shopId=7";
    const AddressEntry address{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园", "公司"};
    ScriptedSubmitter submitter;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<DirectoryDataRemover> remover;
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<BatchSubmitLogStore> logs;
    std::unique_ptr<LoginMarks> marks;
    std::unique_ptr<BatchSubmitRun> run;
    std::vector<Uuid> ids;
};

TEST_F(BatchSubmitTest, EachIdentityGetsItsOutcomeStoredAsItFinishesAndRetryRunsTheRest) {
    submitter.answers[ids[1]] = ScriptSettled{"NOT_LOGIN"};
    submitter.answers[ids[2]] = ScriptSettled{"FAIL:地址已满"};
    submitter.answers[ids[3]] = ScriptFailed{"请求超时"};
    // ids[0] starts marked as logged out; its success in this run clears the mark, so only ids[1]
    // is left at the check below.
    marks->noteSubmission(ids[0], SubmissionResult::notLoggedIn);  // cleared by its success
    // ids[4] is gone before the run starts; it gets an entry with the deleted message but is never
    // submitted.
    store->remove({ids[4]});

    std::vector<std::size_t> storedAsTheyFinished;
    // The handler opens a second connection, so each entry must already be committed when its
    // signal fires; the counts read back go 1 to 5.
    run->signalEntryFinished.connect([&](std::size_t index) {
        DefaultsStore reader(dir / "defaults.sqlite3");  // a second connection sees what is committed
        auto stored = BatchSubmitLogStore(reader).load();
        ASSERT_TRUE(stored);
        storedAsTheyFinished.push_back(stored->finishedCount());
        EXPECT_EQ(stored->entries[index], run->log()->entries[index]);
    });
    int ended = 0;
    run->signalEnded.connect([&] { ++ended; });

    ASSERT_TRUE(run->start(address, {ids[0], ids[1], ids[0], ids[2], ids[3], ids[4]}, onScreen));
    EXPECT_EQ(run->total(), 5u);  // the repeated id once
    spinUntil([&] { return ended > 0; });
    EXPECT_EQ(run->state(), BatchSubmitRun::State::ended);
    EXPECT_EQ(messages(), (std::vector<std::string>{"已添加收货地址并设为默认", "当前身份未登录，请先在页面里登录后再试",
                                                    "FAIL:地址已满", "调用失败：请求超时", "身份已删除"}));
    EXPECT_EQ(storedAsTheyFinished, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(run->finishedCount(), 5u);

    // Pages: the identity's own page on the shop's host, else the screen's without its token.
    ASSERT_EQ(submitter.jobs.size(), 4u);  // the deleted identity was never submitted
    // ids[0] has no lastURL, so it submits from the screen's page without its token.
    EXPECT_EQ(submitter.jobs[0].pageURL, "https://shop.example/page?shopId=7");
    EXPECT_EQ(submitter.jobs[1].pageURL, "https://shop.example/own?token=B");
    EXPECT_EQ(submitter.jobs[0].address, address);
    EXPECT_EQ(submitter.jobs[2].identity, *store->profile(ids[2]));

    EXPECT_EQ(marks->loggedOut(), (std::set<Uuid>{ids[1]}));

    submitter.jobs.clear();
    submitter.answers.clear();
    // Retry reruns ids[1], ids[2] and ids[3] with answers cleared, so all three succeed; the
    // deleted ids[4] is not submitted again and keeps its message.
    ASSERT_TRUE(run->retryUnsuccessful(onScreen));
    // signalEnded fires once per run, so the retry's end is the second.
    spinUntil([&] { return ended == 2; });
    ASSERT_EQ(submitter.jobs.size(), 3u);
    EXPECT_EQ(submitter.jobs[0].identity.id, ids[1]);
    EXPECT_EQ(messages(), (std::vector<std::string>{"已添加收货地址并设为默认", "已添加收货地址并设为默认",
                                                    "已添加收货地址并设为默认", "身份已删除"}));
    EXPECT_TRUE(marks->loggedOut().empty());

    // After a restart: the log and the marks read back as they were.
    const BatchSubmitLog last = *run->log();
    // A mark set after the run shows that marks persist apart from the log.
    marks->noteSubmission(ids[2], SubmissionResult::notLoggedIn);
    open();
    ASSERT_TRUE(run->log());
    EXPECT_EQ(*run->log(), last);
    EXPECT_TRUE(run->log()->ended);
    EXPECT_EQ(marks->loggedOut(), (std::set<Uuid>{ids[2]}));
}

TEST_F(BatchSubmitTest, StoppingLetsTheCurrentIdentityFinishAndStartsNoOther) {
    submitter.held = {ids[0]};
    ASSERT_TRUE(run->start(address, {ids[0], ids[1], ids[2]}, onScreen));
    spinUntil([&] { return submitter.waiting.has_value(); });
    EXPECT_EQ(run->current(), ids[0]);
    EXPECT_EQ(run->finishedCount(), 0u);
    // A second start is refused while a run is in progress.
    EXPECT_FALSE(run->start(address, {ids[3]}, onScreen));  // one run at a time

    run->stop();
    EXPECT_EQ(run->state(), BatchSubmitRun::State::stopping);
    // Non-blocking iterations give the run turns in which it could start another job; the job
    // count stays at one.
    for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(submitter.jobs.size(), 1u);
    submitter.release(ScriptFailed{"请求超时"});
    spinUntil([&] { return run->state() == BatchSubmitRun::State::ended; });
    // Identities not yet begun are closed with the stopped message and never submitted.
    EXPECT_EQ(messages(), (std::vector<std::string>{"调用失败：请求超时", "未提交（已停止）", "未提交（已停止）"}));
    EXPECT_EQ(submitter.jobs.size(), 1u);
    // Stopped entries count as unsuccessful, in start order, so a retry would include them.
    EXPECT_EQ(run->log()->unsuccessful(), (std::vector<Uuid>{ids[0], ids[1], ids[2]}));
}

TEST_F(BatchSubmitTest, AnIdentityDeletedDuringTheRunIsSkipped) {
    submitter.held = {ids[0]};
    ASSERT_TRUE(run->start(address, {ids[0], ids[1], ids[2]}, onScreen));
    spinUntil([&] { return submitter.waiting.has_value(); });
    // The held answer for ids[0] then arrives, yet its entry is recorded with the deleted message;
    // ids[1] is skipped before submission and only ids[2] is submitted next.
    store->remove({ids[0], ids[1]});  // the one in progress, and one still waiting
    submitter.release(ScriptSettled{"OK"});
    spinUntil([&] { return run->state() == BatchSubmitRun::State::ended; });
    EXPECT_EQ(messages(), (std::vector<std::string>{"身份已删除", "身份已删除", "已添加收货地址并设为默认"}));
    EXPECT_EQ(submitter.jobs.size(), 2u);
    EXPECT_EQ(run->log()->entries[1].name, "身份 3");  // the name it had when the run started
}

// Starting needs at least one identity and a screen page on a web host; retry needs a stored log.
TEST_F(BatchSubmitTest, NothingStartsWithoutIdentitiesOrAShopPage) {
    EXPECT_FALSE(run->canStart({}, onScreen));
    EXPECT_FALSE(run->start(address, {}, onScreen));
    EXPECT_FALSE(run->start(address, ids, "about:blank"));
    EXPECT_FALSE(run->retryUnsuccessful(onScreen));  // no log yet
    EXPECT_TRUE(run->canStart(ids, onScreen));
    EXPECT_EQ(run->state(), BatchSubmitRun::State::idle);
    EXPECT_EQ(run->log(), nullptr);
}

TEST_F(BatchSubmitTest, AKillDuringTheRunLosesNoFinishedResult) {
    const std::vector<Uuid> chosen = ids;
    const auto file = dir / "defaults.sqlite3";
    run.reset();
    // The child uses its own connections to the same files. SIGKILL skips all destructors, so the
    // parent can only find what the child had committed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The fourth identity's turn kills the app while its submission is under way.
        struct KillingSubmitter : ScriptedSubmitter {
            Uuid victim;
            void submit(const SubmissionJob& job, Done done) override {
                // Killed on the fourth identity's submit, before any answer: entries 0 to 2 (OK,
                // NOT_LOGIN, OK) are finished and stored.
                if (job.identity.id == victim) kill(getpid(), SIGKILL);
                ScriptedSubmitter::submit(job, std::move(done));
            }
        } killing;
        killing.victim = chosen[3];
        killing.answers[chosen[1]] = ScriptSettled{"NOT_LOGIN"};
        DefaultsStore d(file);
        DirectoryDataRemover r(AppPaths{file, dir / "d", dir / "c"});
        ProfileStore s(d, r);
        BatchSubmitLogStore l(d);
        LoginMarks m(d);
        BatchSubmitRun childRun(s, killing, l, m);
        childRun.start(address, chosen, onScreen);
        // Never returns; the child ends only through the kill.
        for (;;) g_main_context_iteration(nullptr, TRUE);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms the child died from the kill and not from a failed assertion or an exit.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    open();
    ASSERT_TRUE(run->log());
    const BatchSubmitLog& log = *run->log();
    EXPECT_FALSE(log.ended);
    // The log was stored at start with an entry for each of the five chosen identities.
    ASSERT_EQ(log.entries.size(), 5u);
    EXPECT_EQ(log.finishedCount(), 3u);
    EXPECT_EQ(log.entries[0].message, "已添加收货地址并设为默认");
    EXPECT_EQ(log.entries[1].message, "当前身份未登录，请先在页面里登录后再试");
    // The interrupted entry has no result, like the one never reached.
    EXPECT_FALSE(log.entries[3].result);
    // Not logged in, interrupted and never started all count as unsuccessful, in start order.
    EXPECT_EQ(log.unsuccessful(), (std::vector<Uuid>{chosen[1], chosen[3], chosen[4]}));
    EXPECT_TRUE(marks->isLoggedOut(chosen[1]));
    EXPECT_EQ(log.address, address);

    // Retry after the restart: the same address, only those without success.
    ASSERT_TRUE(run->retryUnsuccessful(onScreen));
    spinUntil([&] { return run->state() == BatchSubmitRun::State::ended; });
    ASSERT_EQ(submitter.jobs.size(), 3u);
    EXPECT_EQ(submitter.jobs[0].address, address);
}

// Malformed or foreign documents decode to nothing rather than to a partial log; that includes the
// last document, although it parses as JSON.
TEST(SubmissionDocuments, DamagedOrForeignDocumentsReadAsNothing) {
    for (const char* doc : {"", "[]", "{}", R"({"startedAt":1,"address":{},"pageOnScreen":"","ended":true,"entries":[]})"})
        EXPECT_FALSE(json::decodeBatchSubmitLog(doc)) << doc;
    for (const char* doc : {"{}", R"(["nope"])", "[1]"}) EXPECT_FALSE(json::decodeUuidSet(doc)) << doc;
    // An empty array is a valid empty set, unlike "{}" or an array holding anything other than
    // UUIDs.
    EXPECT_EQ(json::decodeUuidSet("[]"), std::set<Uuid>{});
}

}  // namespace
}  // namespace kivo
