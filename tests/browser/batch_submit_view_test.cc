// One address to many identities in hidden web views against a fake shop on 127.0.0.1,
// with a page on screen that must keep working; and the login check over the identities'
// own cookie stores.
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <nlohmann/json.hpp>
#include <webkit/webkit.h>

#include "browser/batch_submit_run.h"
#include "browser/browser_view.h"
#include "browser/hidden_submitter.h"
#include "browser/login_check.h"
#include "fake_shop.h"
#include "model/paths.h"
#include "model/ua_pool.h"
#include "web_test_support.h"

namespace kivo {
namespace {

using test::FakeShop;
using test::waitUntil;

constexpr std::chrono::seconds kPatience{60};
// The shop's answer gets a short limit; loading the page (a new web process) the usual one.
constexpr HiddenSubmitter::Limits kShortLimit{std::chrono::seconds(60), std::chrono::seconds(2)};

class BatchSubmitViewTest : public ::testing::Test {
protected:
    BatchSubmitViewTest() {
        paths = AppPaths::fromEnvironment();
        engine = std::make_unique<WebEngine>(paths);
        defaults = std::make_unique<DefaultsStore>(paths.defaultsFile);
        store = std::make_unique<ProfileStore>(*defaults, remover);
        logs = std::make_unique<BatchSubmitLogStore>(*defaults);
        marks = std::make_unique<LoginMarks>(*defaults);
        submitter = std::make_unique<HiddenSubmitter>(*engine, kShortLimit);
        run = std::make_unique<BatchSubmitRun>(*store, *submitter, *logs, *marks);
        // Six identities besides the first, each with another user agent.
        store->addProfiles(6, std::nullopt, "", "");
        store->editProfiles([](auto& list) {
            for (std::size_t i = 0; i < list.size(); ++i) list[i].userAgent = UAPool::all[i % UAPool::all.size()];
        });
        for (std::size_t i = 1; i <= 6; ++i) ids.push_back(store->profiles()[i].id);
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 390, 700);
        gtk_window_present(window);
    }
    ~BatchSubmitViewTest() override {
        run.reset();
        submitter.reset();
        gtk_window_set_child(window, nullptr);
        view.reset();
        gtk_window_destroy(window);
        test::drainMainLoop();
    }

    const BrowserProfile& identity(int i) const { return *store->profile(ids[static_cast<std::size_t>(i)]); }

    // The identity logs in to the shop: its own session gets the shop's login cookie.
    void logIn(int i, const std::string& token, bool httpOnly = false) {
        SoupCookie* cookie = soup_cookie_new("mstoken", token.c_str(), "127.0.0.1", "/", 86400);
        soup_cookie_set_http_only(cookie, httpOnly);
        auto session = engine->sessions().get(ids[static_cast<std::size_t>(i)]);
        bool added = false;
        webkit_cookie_manager_add_cookie(
            webkit_network_session_get_cookie_manager(session->networkSession()), cookie, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer flag) {
                g_autoptr(GError) error = nullptr;
                EXPECT_TRUE(webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error));
                *static_cast<bool*>(flag) = true;
            },
            &added);
        soup_cookie_free(cookie);
        ASSERT_TRUE(waitUntil([&] { return added; }));
    }

    // Shows identity i on the page, as the main screen would, and remembers it as its last page.
    void show(int i, const std::string& url) {
        BrowserProfile p = identity(i);
        p.lastURL = url;
        store->update(p);
        view = std::make_unique<BrowserView>(p, bindings, [](const std::string&) {}, *engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
        ASSERT_TRUE(waitUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; }, kPatience));
        ASSERT_EQ(test::evaluate(view->webView(), "window.marker = 'still here'; window.marker"), "still here");
        bindings.isLoading.signalChanged().connect([this] { loadsOnScreen += bindings.isLoading.get(); });
    }

    bool runEnded() { return waitUntil([&] { return run->state() == BatchSubmitRun::State::ended; }, kPatience); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& e : run->log()->entries) out.push_back(e.message);
        return out;
    }
    // The identity each request came from, by its user agent.
    std::string tokenFrom(const test::ShopRequest& r) const { return r.headers.count("auth-token") ? r.headers.at("auth-token") : ""; }

    test::TemporaryHome home;
    FakeShop shop;
    AppPaths paths;
    std::unique_ptr<WebEngine> engine;
    DirectoryDataRemover remover{AppPaths::fromEnvironment()};
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<BatchSubmitLogStore> logs;
    std::unique_ptr<LoginMarks> marks;
    std::unique_ptr<HiddenSubmitter> submitter;
    std::unique_ptr<BatchSubmitRun> run;
    std::vector<Uuid> ids;
    GtkWindow* window = nullptr;
    BrowserBindings bindings;
    std::unique_ptr<BrowserView> view;
    int loadsOnScreen = 0;
    const AddressEntry address{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园 1 号", "公司"};
};

TEST_F(BatchSubmitViewTest, SixIdentitiesEachWithItsOwnLoginThenRetryTheThreeWithoutSuccess) {
    // 0, 1, 2 logged in; 3 refused by the shop; 4's request hangs; 5 never logged in.
    const std::vector<std::string> tokens = {"TA", "TB", "TC", "TREFUSE", "THANG"};
    for (int i = 0; i < 5; ++i) logIn(i, tokens[static_cast<std::size_t>(i)]);
    shop.answer.body = R"({"success":true})";
    shop.answerForToken["TREFUSE"] = {"application/json", R"({"success":false,"message":"收货地址已达上限"})"};
    shop.answerForToken["THANG"].never = true;
    marks->noteSubmission(ids[1], SubmissionResult::notLoggedIn);  // stale: its success clears it

    const std::string onScreen = shop.url("/page.html?token=TA&shopId=S1");
    show(0, onScreen);
    bool pageAnsweredDuringRun = false;
    run->signalEntryFinished.connect([&](std::size_t index) {
        if (index != 2) return;  // while the hidden views come and go, the page on screen answers
        pageAnsweredDuringRun = test::evaluate(view->webView(), "window.marker") == "still here";
    });

    ASSERT_TRUE(run->start(address, ids, onScreen));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "已添加收货地址并设为默认", "已添加收货地址并设为默认", "已添加收货地址并设为默认",
                              "FAIL:收货地址已达上限", "调用失败：请求超时", "当前身份未登录，请先在页面里登录后再试"}));

    // Each logged-in identity's request carried its own token, with its own user agent and
    // cookie, from the page chosen for it; the identity without a login sent nothing.
    ASSERT_EQ(shop.addressRequests().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& r = shop.addressRequests()[i];
        EXPECT_EQ(tokenFrom(r), tokens[i]);
        EXPECT_EQ(r.headers.at("user-agent"), identity(static_cast<int>(i)).userAgent);
        EXPECT_NE(r.headers.at("cookie").find("mstoken=" + tokens[i]), std::string::npos);
        EXPECT_EQ(r.headers.at("shopid"), "S1");
        EXPECT_EQ(nlohmann::json::parse(r.body), nlohmann::json::parse(shopAddressPayload(address)));
    }
    // The shown identity submitted from its own page, the others from it without the token.
    const auto& pages = shop.pageRequests();
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "/page.html?token=TA&shopId=S1"), 2);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "/page.html?shopId=S1"), 5);

    EXPECT_TRUE(pageAnsweredDuringRun);
    EXPECT_EQ(loadsOnScreen, 0);
    EXPECT_EQ(test::evaluate(view->webView(), "window.marker"), "still here");
    EXPECT_EQ(bindings.urlText.get(), onScreen);
    EXPECT_EQ(marks->loggedOut(), (std::set<Uuid>{ids[5]}));
    EXPECT_FALSE(submitter->busy());

    // Retry: only the three without success; the shop now takes the refused one.
    shop.answerForToken.erase("TREFUSE");
    ASSERT_TRUE(run->retryUnsuccessful(onScreen));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(run->total(), 3u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"已添加收货地址并设为默认", "调用失败：请求超时",
                                                    "当前身份未登录，请先在页面里登录后再试"}));
    ASSERT_EQ(shop.addressRequests().size(), 7u);
    EXPECT_EQ(tokenFrom(shop.addressRequests()[5]), "TREFUSE");
    EXPECT_EQ(tokenFrom(shop.addressRequests()[6]), "THANG");

    // The login check agrees with the shop: only the identity without a login is marked.
    LoginCheck check(engine->sessions(), *marks);
    std::optional<LoginCheck::Summary> summary;
    std::vector<BrowserProfile> all(store->profiles().begin() + 1, store->profiles().end());
    ASSERT_TRUE(check.start(all, onScreen, [&](const LoginCheck::Summary& s) { summary = s; }));
    ASSERT_TRUE(waitUntil([&] { return summary.has_value(); }));
    EXPECT_EQ(summary->checked, 6u);
    EXPECT_EQ(summary->loggedOut, 1u);
    EXPECT_EQ(marks->loggedOut(), (std::set<Uuid>{ids[5]}));
    EXPECT_EQ(loadsOnScreen, 0);
}

TEST_F(BatchSubmitViewTest, TheScreensTokenNeverTravelsWithAnotherIdentity) {
    const std::string onScreen = shop.url("/page.html?token=A");
    show(0, onScreen);
    shop.answer.body = R"({"success":true})";
    ASSERT_TRUE(run->start(address, {ids[5]}, onScreen));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(messages(), std::vector<std::string>{"当前身份未登录，请先在页面里登录后再试"});
    EXPECT_TRUE(shop.addressRequests().empty());
    const auto& pages = shop.pageRequests();
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "/page.html"), 1);  // the hidden load, without the token
    EXPECT_TRUE(marks->isLoggedOut(ids[5]));
}

TEST_F(BatchSubmitViewTest, LoginCheckReadsEachIdentitysOwnCookiesWithoutWebViews) {
    logIn(0, "T0");
    logIn(1, "T1", /*httpOnly=*/true);  // the page's script could not read it
    // Identity 2 only has a login on another host.
    SoupCookie* elsewhere = soup_cookie_new("mstoken", "X", "localhost", "/", 86400);
    bool added = false;
    webkit_cookie_manager_add_cookie(
        webkit_network_session_get_cookie_manager(engine->sessions().get(ids[2])->networkSession()), elsewhere, nullptr,
        [](GObject* s, GAsyncResult* r, gpointer f) {
            webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(s), r, nullptr);
            *static_cast<bool*>(f) = true;
        },
        &added);
    soup_cookie_free(elsewhere);
    ASSERT_TRUE(waitUntil([&] { return added; }));
    marks->noteSubmission(ids[0], SubmissionResult::notLoggedIn);

    const std::size_t sessionsBefore = engine->sessions().size();
    LoginCheck check(engine->sessions(), *marks);
    std::optional<LoginCheck::Summary> summary;
    std::vector<BrowserProfile> all(store->profiles().begin() + 1, store->profiles().end());
    EXPECT_FALSE(check.start(all, "about:blank", {}));
    ASSERT_TRUE(check.start(all, shop.url("/page.html"), [&](const LoginCheck::Summary& s) { summary = s; }));
    EXPECT_FALSE(check.start(all, shop.url("/page.html"), {}));  // one at a time
    ASSERT_TRUE(waitUntil([&] { return summary.has_value(); }));
    EXPECT_EQ(marks->loggedOut(), (std::set<Uuid>{ids[1], ids[2], ids[3], ids[4], ids[5]}));
    EXPECT_EQ(engine->sessions().size(), sessionsBefore);  // sessions made for the check are gone again
    EXPECT_TRUE(shop.pageRequests().empty());
}

}  // namespace
}  // namespace kivo
