// The browser view with real WebKitGTK web views against a local site on 127.0.0.1.
#include <adwaita.h>
#include <gtest/gtest.h>
#include <giomm/asyncresult.h>
#include <gdkmm/clipboard.h>
#include <webkit/webkit.h>

#include <iostream>
#include <memory>
#include <set>

#include "browser/browser_data_remover.h"
#include "browser/browser_view.h"
#include "model/paths.h"
#include "model/ua_pool.h"
#include "web_test_support.h"

namespace kivo {
namespace {

using test::TestSite;
using test::waitUntil;

// Records what would have been launched; only the launching of other apps is faked.
class RecordingLauncher : public ExternalAppLauncher {
public:
    std::set<std::string> installed{"weixin", "alipays"};
    std::vector<std::string> opened;
    bool canOpen(const std::string& scheme) override { return installed.count(scheme) > 0; }
    void open(const std::string& url) override { opened.push_back(url); }
};

std::vector<AdwMessageDialog*> openDialogs() {
    std::vector<AdwMessageDialog*> dialogs;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GObject*>(g_list_model_get_item(toplevels, i));
        if (ADW_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window)))
            dialogs.push_back(ADW_MESSAGE_DIALOG(window));
        g_object_unref(window);
    }
    return dialogs;
}

class BrowserViewTest : public ::testing::Test {
protected:
    BrowserViewTest() {
        auto owned = std::make_unique<RecordingLauncher>();
        launcher = owned.get();
        engine = std::make_unique<WebEngine>(AppPaths::fromEnvironment(), std::move(owned));
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 390, 700);
        gtk_window_present(window);
    }
    ~BrowserViewTest() override {
        hide();
        for (AdwMessageDialog* d : openDialogs()) gtk_window_destroy(GTK_WINDOW(d));
        gtk_window_destroy(window);
        test::drainMainLoop();
    }

    static BrowserProfile identity(const std::string& launch, const std::string& ua = UAPool::all[0]) {
        BrowserProfile p = BrowserProfile::make(1, launch, std::nullopt, "");
        p.userAgent = ua;
        return p;
    }

    // Shows the identity the way the main screen does: the old view goes first.
    void show(const BrowserProfile& profile) {
        hide();
        view = std::make_unique<BrowserView>(profile, bindings, [this](const std::string& url) { reported.push_back(url); },
                                             *engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
    }
    void hide() {
        if (!view) return;
        gtk_window_set_child(window, nullptr);
        view.reset();
    }

    // Waits for the page at `url` to have finished.
    bool finished(const std::string& url) {
        return waitUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; });
    }
    void run(NavCommand command) { bindings.command.send(command); }
    std::optional<std::string> js(const std::string& script) { return test::evaluate(view->webView(), script); }

    test::TemporaryHome home;
    TestSite site;
    RecordingLauncher* launcher = nullptr;
    std::unique_ptr<WebEngine> engine;
    GtkWindow* window = nullptr;
    BrowserBindings bindings;
    std::vector<std::string> reported;
    std::unique_ptr<BrowserView> view;
};

// Cookies, localStorage and IndexedDB stay with their identity, across rebuilt views and sessions.
TEST_F(BrowserViewTest, WebsiteDataStaysWithItsIdentity) {
    site.route("/account", [](const test::SiteRequest& r) {
        TestSite::Response response{"<!doctype html><title>account</title>", {}};
        if (r.query.rfind("login=", 0) == 0)
            response.headers.push_back({"Set-Cookie", "member=" + r.query.substr(6) + "; Max-Age=86400; Path=/"});
        return response;
    });
    const std::string store = R"JS(
        localStorage.setItem("who", who);
        const db = await new Promise((ok, fail) => {
            const open = indexedDB.open("kivo", 1);
            open.onupgradeneeded = () => open.result.createObjectStore("kv");
            open.onsuccess = () => ok(open.result);
            open.onerror = () => fail(open.error);
        });
        await new Promise((ok, fail) => {
            const tx = db.transaction("kv", "readwrite");
            tx.objectStore("kv").put(who, "who");
            tx.oncomplete = ok;
            tx.onerror = () => fail(tx.error);
        });
        db.close();
        return "stored";)JS";
    const std::string read = R"JS(
        const db = await new Promise((ok, fail) => {
            const open = indexedDB.open("kivo", 1);
            open.onupgradeneeded = () => open.result.createObjectStore("kv");
            open.onsuccess = () => ok(open.result);
            open.onerror = () => fail(open.error);
        });
        const idb = await new Promise((ok) => {
            const get = db.transaction("kv").objectStore("kv").get("who");
            get.onsuccess = () => ok(get.result ?? "");
            get.onerror = () => ok("error");
        });
        db.close();
        return [document.cookie, localStorage.getItem("who") ?? "", idb].join("|");)JS";

    const BrowserProfile alice = identity(site.url("/account?login=alice"));
    const BrowserProfile bob = identity(site.url("/account?login=bob"));
    show(alice);
    ASSERT_TRUE(finished(site.url("/account?login=alice")));
    ASSERT_EQ(test::callAsync(view->webView(), "const who = 'alice';" + store), "stored");
    show(bob);
    ASSERT_TRUE(finished(site.url("/account?login=bob")));
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "");
    EXPECT_EQ(test::callAsync(view->webView(), read), "member=bob||");
    ASSERT_EQ(test::callAsync(view->webView(), "const who = 'bob';" + store), "stored");

    BrowserProfile aliceAgain = alice;
    aliceAgain.lastURL = site.url("/account");
    show(aliceAgain);
    ASSERT_TRUE(finished(site.url("/account")));
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "member=alice");
    EXPECT_EQ(test::callAsync(view->webView(), read), "member=alice|alice|alice");
    show(bob);
    ASSERT_TRUE(finished(site.url("/account?login=bob")));
    EXPECT_EQ(test::callAsync(view->webView(), read), "member=bob|bob|bob");
}

// Each identity's user agent reaches the site, and its pages see the device it names,
// from document start and in frames too.
TEST_F(BrowserViewTest, PagesSeeTheDeviceOfTheUserAgent) {
    site.route("/device", [](const test::SiteRequest&) {
        return TestSite::Response{
            "<!doctype html><script>window.atStart = navigator.platform + '/' + navigator.maxTouchPoints;</script>"
            "<iframe src='/frame'></iframe>", {}};
    });
    struct Row { std::size_t pool; std::string expected; };
    const Row rows[] = {
        {0, "iPhone/5/true/true/Apple Computer, Inc.|iPhone/5|iPhone"},
        {3, "iPad/5/true/true/Apple Computer, Inc.|iPad/5|iPad"},
        {8, "Linux armv81/5/true/true/Google Inc.|Linux armv81/5|Linux armv81"},
        {9, "Win32/0/false/false/Google Inc.|Win32/0|Win32"},
    };
    const std::string probe =
        "[[navigator.platform, navigator.maxTouchPoints, 'ontouchstart' in window, "
        "matchMedia('(pointer: coarse)').matches, navigator.vendor].join('/'), window.atStart, "
        "frames[0].navigator.platform].join('|')";
    for (const auto& r : rows) {
        const std::string page = site.url("/device?pool=" + std::to_string(r.pool));
        show(identity(page, UAPool::all[r.pool]));
        ASSERT_TRUE(finished(page)) << r.pool;
        ASSERT_TRUE(waitUntil([&] { return site.requestsFor("/frame").size() == site.requestsFor("/device").size(); }));
        EXPECT_EQ(site.requestsFor("/device").back().userAgent, UAPool::all[r.pool]);
        EXPECT_EQ(site.requestsFor("/frame").back().userAgent, UAPool::all[r.pool]);
        EXPECT_EQ(js(probe), r.expected) << r.pool;
    }
}

// Links and scripts asking for a new window open in the same view.
TEST_F(BrowserViewTest, NewWindowRequestsOpenInPlace) {
    TestSite secure(true);
    site.route("/links", [&](const test::SiteRequest&) {
        return TestSite::Response{"<!doctype html><a id=out target=_blank href='" + secure.url("/landing") + "'>go</a>", {}};
    });
    show(identity(site.url("/links")));
    ASSERT_TRUE(finished(site.url("/links")));
    webkit_network_session_set_tls_errors_policy(webkit_web_view_get_network_session(view->webView()),
                                                 WEBKIT_TLS_ERRORS_POLICY_IGNORE);
    js("document.getElementById('out').click(); ''");
    ASSERT_TRUE(finished(secure.url("/landing")));
    EXPECT_EQ(secure.requestsFor("/landing").size(), 1u);

    js("window.open('" + site.url("/popup") + "', '_blank'); ''");
    ASSERT_TRUE(finished(site.url("/popup")));
    EXPECT_EQ(reported, (std::vector<std::string>{site.url("/links"), secure.url("/landing"), site.url("/popup")}));
    EXPECT_TRUE(bindings.canGoBack.get());
}

// Another app's link is cancelled in the page and offered to that app only after asking;
// local files and schemes no app handles go nowhere, silently.
TEST_F(BrowserViewTest, AppLinksAreHandedOverOnlyWithConsent) {
    site.route("/pay", [](const test::SiteRequest&) {
        return TestSite::Response{"<!doctype html>"
                                  "<a id=file href='file:///etc/hostname'>f</a>"
                                  "<a id=none href='unknownapp://x'>n</a>"
                                  "<a id=pay href='weixin://wap/pay?prepay=42'>pay</a>", {}};
    });
    show(identity(site.url("/pay")));
    ASSERT_TRUE(finished(site.url("/pay")));
    js("document.getElementById('file').click(); document.getElementById('none').click();"
       "document.getElementById('pay').click(); ''");
    ASSERT_TRUE(waitUntil([] { return !openDialogs().empty(); }));
    auto dialogs = openDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_STREQ(adw_message_dialog_get_heading(dialogs[0]), "打开外部应用？");
    EXPECT_STREQ(adw_message_dialog_get_body(dialogs[0]), "此网页想用其他应用打开「weixin」链接。");
    EXPECT_STREQ(adw_message_dialog_get_response_label(dialogs[0], "cancel"), "取消");
    EXPECT_TRUE(launcher->opened.empty());

    adw_message_dialog_response(dialogs[0], "open");
    EXPECT_EQ(launcher->opened, std::vector<std::string>{"weixin://wap/pay?prepay=42"});
    test::drainMainLoop();
    EXPECT_EQ(bindings.urlText.get(), site.url("/pay"));
    EXPECT_EQ(js("location.href"), site.url("/pay"));

    // "取消" launches nothing.
    js("document.getElementById('pay').click(); ''");
    ASSERT_TRUE(waitUntil([] { return !openDialogs().empty(); }));
    adw_message_dialog_response(openDialogs()[0], "cancel");
    EXPECT_EQ(launcher->opened.size(), 1u);
}

// The blank page is never reported as a last page; clear wipes the data and shows it.
TEST_F(BrowserViewTest, ClearWipesDataAndShowsTheBlankPage) {
    site.route("/account", [](const test::SiteRequest& r) {
        TestSite::Response response{"<!doctype html>", {}};
        if (r.query == "login") response.headers.push_back({"Set-Cookie", "member=1; Max-Age=86400; Path=/"});
        return response;
    });
    show(identity("about:blank"));
    ASSERT_TRUE(finished("about:blank"));
    EXPECT_TRUE(reported.empty());

    run(nav::LoadURL{site.url("/account?login")});
    ASSERT_TRUE(finished(site.url("/account?login")));
    ASSERT_EQ(js("document.cookie"), "member=1");

    run(nav::Clear{});
    ASSERT_TRUE(finished("about:blank"));
    EXPECT_EQ(reported, std::vector<std::string>{site.url("/account?login")});

    run(nav::LoadURL{site.url("/account")});
    ASSERT_TRUE(finished(site.url("/account")));
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "");
}

// A command runs once, as it is sent; the same command again runs again; a command sent while
// no view is on screen runs in the next view.
TEST_F(BrowserViewTest, EveryCommandRunsOnceAlsoTheSameAgain) {
    show(identity(site.url("/start")));
    ASSERT_TRUE(finished(site.url("/start")));

    run(nav::LoadURL{site.url("/once")});
    ASSERT_TRUE(finished(site.url("/once")));
    EXPECT_EQ(site.requestsFor("/once").size(), 1u);
    run(nav::Back{});
    ASSERT_TRUE(finished(site.url("/start")));

    // The same command again runs again (the channel's own test sends two in one turn).
    const std::size_t before = site.requestsFor("/start").size();
    for (int i = 1; i <= 2; ++i) {
        run(nav::Reload{});
        ASSERT_TRUE(waitUntil([&] { return site.requestsFor("/start").size() == before + i && !bindings.isLoading.get(); }));
    }

    // Sent while no view is on screen: it runs in the next one.
    hide();
    run(nav::LoadURL{site.url("/waited")});
    show(identity(site.url("/start")));
    ASSERT_TRUE(finished(site.url("/waited")));
}

TEST_F(BrowserViewTest, BackAndForwardFollowTheHistory) {
    show(identity(site.url("/first")));
    ASSERT_TRUE(finished(site.url("/first")));
    EXPECT_FALSE(bindings.canGoBack.get());
    run(nav::LoadURL{site.url("/second")});
    ASSERT_TRUE(finished(site.url("/second")));
    ASSERT_TRUE(waitUntil([&] { return bindings.canGoBack.get(); }));
    EXPECT_FALSE(bindings.canGoForward.get());

    run(nav::Back{});
    ASSERT_TRUE(finished(site.url("/first")));
    ASSERT_TRUE(waitUntil([&] { return bindings.canGoForward.get() && !bindings.canGoBack.get(); }));
    run(nav::Forward{});
    ASSERT_TRUE(finished(site.url("/second")));
    ASSERT_TRUE(waitUntil([&] { return bindings.canGoBack.get() && !bindings.canGoForward.get(); }));
    EXPECT_EQ(reported.back(), site.url("/second"));
}

// A connection that is refused before any page commits still ends the loading state.
TEST_F(BrowserViewTest, RefusedConnectionEndsLoading) {
    show(identity(site.url("/start")));
    ASSERT_TRUE(finished(site.url("/start")));
    bool sawLoading = false;
    bindings.isLoading.signalChanged().connect([&] { sawLoading = sawLoading || bindings.isLoading.get(); });

    std::vector<std::string> notices;
    bindings.loadFailed.connect([&](const std::string& notice) { notices.push_back(notice); });

    const std::string refused = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/";
    run(nav::LoadURL{refused});
    ASSERT_TRUE(waitUntil([&] { return sawLoading && !bindings.isLoading.get(); }));
    EXPECT_EQ(bindings.progress.get(), 1.0);
    EXPECT_EQ(reported, std::vector<std::string>{site.url("/start")});
    // The address goes back to the page still on screen, and a notice says what failed.
    EXPECT_EQ(bindings.urlText.get(), site.url("/start"));
    EXPECT_EQ(js("location.href"), site.url("/start"));
    ASSERT_EQ(notices.size(), 1u);
    const std::string prefix = "无法打开 127.0.0.1：";
    EXPECT_EQ(notices[0].rfind(prefix, 0), 0u) << notices[0];
    EXPECT_GT(notices[0].size(), prefix.size()) << "the engine's reason follows";
}

// Clearing the data of the identity on screen keeps its page; removing it clears the data,
// lets go of its view and deletes its folders.
TEST_F(BrowserViewTest, ClearingAndRemovingDataOfTheShownIdentity) {
    site.route("/account", [](const test::SiteRequest& r) {
        TestSite::Response response{"<!doctype html>", {}};
        if (r.query == "login") response.headers.push_back({"Set-Cookie", "member=1; Max-Age=86400; Path=/"});
        return response;
    });
    const BrowserProfile alice = identity(site.url("/account?login"));
    show(alice);
    ASSERT_TRUE(finished(site.url("/account?login")));
    ASSERT_EQ(js("document.cookie"), "member=1");
    const AppPaths paths = AppPaths::fromEnvironment();
    ASSERT_TRUE(std::filesystem::exists(paths.dataDir(alice.id)));

    int done = 0;
    BrowserDataRemover remover(*engine);
    WebKitWebView* shown = view->webView();
    remover.clearData(alice.id, [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done > 0; }));
    test::drainMainLoop();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(view->webView(), shown);
    EXPECT_EQ(bindings.urlText.get(), site.url("/account?login"));  // no reload, no blank page
    EXPECT_EQ(js("document.cookie"), "");

    done = 0;
    remover.removeData(alice.id, [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done > 0; }));
    test::drainMainLoop();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(view->webView(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(paths.identityDataRoot(alice.id)));
    EXPECT_FALSE(std::filesystem::exists(paths.identityCacheRoot(alice.id)));
}

// Each identity keeps one session for the app's lifetime: a login kept in a cookie without
// expiry survives switching away and back, never reaches another identity, goes with the
// identity's data, and (as in every browser) not past a restart.
TEST_F(BrowserViewTest, SessionCookiesLastWhileTheAppRuns) {
    site.route("/login", [](const test::SiteRequest& r) {
        return TestSite::Response{"<!doctype html><title>login</title>",
                                  {{"Set-Cookie", "sid=" + r.query + "; Path=/"},
                                   {"Set-Cookie", "remember=" + r.query + "; Max-Age=86400; Path=/"}}};
    });
    const std::string read = "[document.cookie, localStorage.getItem('who') ?? ''].join('|')";
    auto logIn = [&](const BrowserProfile& who, const std::string& name) {
        show(who);
        ASSERT_TRUE(finished(site.url("/login?" + name)));
        ASSERT_EQ(js("localStorage.setItem('who', '" + name + "'); 'stored'"), "stored");
    };
    int visits = 0;  // each visit its own address, so the bindings cannot show a former one
    auto revisit = [&](BrowserProfile who) {
        who.lastURL = site.url("/account?visit=" + std::to_string(++visits));
        show(who);
        EXPECT_TRUE(finished(*who.lastURL));
        return js(read).value_or("(none)");
    };

    const BrowserProfile alice = identity(site.url("/login?alice"));
    const BrowserProfile bob = identity(site.url("/account"));
    logIn(alice, "alice");
    EXPECT_EQ(revisit(bob), "|");
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "");
    EXPECT_EQ(revisit(alice), "sid=alice; remember=alice|alice");
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "sid=alice; remember=alice");
    EXPECT_EQ(revisit(bob), "|");
    EXPECT_EQ(revisit(alice), "sid=alice; remember=alice|alice");

    // Clearing the data of an identity not on screen clears its kept session too.
    show(bob);
    ASSERT_TRUE(finished(site.url("/account")));
    bool cleared = false;
    BrowserDataRemover remover(*engine);
    remover.clearData(alice.id, [&] { cleared = true; });
    ASSERT_TRUE(waitUntil([&] { return cleared; }));
    EXPECT_EQ(revisit(alice), "|");
    logIn(alice, "alice");

    // Deleting the identity lets go of its session and folders; a new identity sees nothing.
    show(bob);
    ASSERT_TRUE(finished(site.url("/account")));
    bool removed = false;
    remover.removeData(alice.id, [&] { removed = true; });
    ASSERT_TRUE(waitUntil([&] { return removed; }));
    EXPECT_EQ(engine->sessions().find(alice.id), nullptr);
    EXPECT_FALSE(std::filesystem::exists(AppPaths::fromEnvironment().identityDataRoot(alice.id)));
    EXPECT_EQ(revisit(identity(site.url("/account"))), "|");
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "");

    // A restart: new sessions start with the lasting cookies and storage only.
    const BrowserProfile carol = identity(site.url("/login?carol"));
    logIn(carol, "carol");
    EXPECT_EQ(js("document.cookie"), "sid=carol; remember=carol");
    hide();
    engine = std::make_unique<WebEngine>(AppPaths::fromEnvironment(), std::make_unique<RecordingLauncher>());
    EXPECT_EQ(revisit(carol), "remember=carol|carol");
}

// Under a C locale the pages are asked for in Chinese, never in "C".
TEST_F(BrowserViewTest, PagesAreAskedForInChineseUnderACLocale) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C", 1);
    engine = std::make_unique<WebEngine>(AppPaths::fromEnvironment(), std::make_unique<RecordingLauncher>());
    show(identity(site.url("/hello")));
    ASSERT_TRUE(finished(site.url("/hello")));
    const std::string language = site.requestsFor("/hello").back().acceptLanguage;
    EXPECT_EQ(language.rfind("zh-CN", 0), 0u) << language;
    std::cout << "Accept-Language: " << language << "\n";
    EXPECT_EQ(language.find("C,"), std::string::npos) << language;
    EXPECT_EQ(js("navigator.language"), "zh-CN");
}

// A long press offers "拷贝" and "全选" for the trimmed selection; copy puts it on the clipboard.
TEST_F(BrowserViewTest, SelectionMenuCopiesTheTrimmedSelection) {
    site.route("/text", [](const test::SiteRequest&) {
        return TestSite::Response{"<!doctype html><body><p id=p>\n  收货地址 上海市  \n</p><p>第二段</p></body>", {}};
    });
    show(identity(site.url("/text")));
    ASSERT_TRUE(finished(site.url("/text")));
    KivoWebView* web = view->kivoWebView();

    js("getSelection().selectAllChildren(document.getElementById('p')); ''");
    view->coordinator().handleLongPress(20, 20);
    ASSERT_TRUE(waitUntil([&] { return web->chineseMenuActive(); }));
    EXPECT_EQ(web->lastSelectedText(), "收货地址 上海市");

    web->copyChinese();
    EXPECT_FALSE(web->chineseMenuActive());
    std::optional<std::string> copied;
    bool read = false;
    web->get_clipboard()->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
        copied = web->get_clipboard()->read_text_finish(result);
        read = true;
    });
    ASSERT_TRUE(waitUntil([&] { return read; }));
    EXPECT_EQ(copied, "收货地址 上海市");

    web->selectAllChinese();
    ASSERT_TRUE(waitUntil([&] { return web->lastSelectedText().find("第二段") != std::string::npos; }));
}

}  // namespace
}  // namespace kivo
