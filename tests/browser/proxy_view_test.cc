// Each identity's own proxy, with real web views against a local site and the tests' own
// HTTP and SOCKS5 proxies, all on 127.0.0.1.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <memory>

#include "browser/browser_view.h"
#include "model/paths.h"
#include "model/ua_pool.h"
#include "test_proxies.h"
#include "web_test_support.h"

namespace kivo {
namespace {

using test::TestProxy;
using test::TestSite;
using test::waitUntil;
using Kind = TestProxy::Kind;

constexpr const char* kSecret = "s3cret-pw";

// Every message the process logs while a test runs, to show no password is among them.
std::vector<std::string>* gLogged = nullptr;

void recordLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (gLogged) gLogged->push_back(std::string(domain ? domain : "") + ": " + (message ? message : ""));
    g_log_default_handler(domain, level, message, nullptr);
}

class ProxyViewTest : public ::testing::Test {
protected:
    ProxyViewTest() {
        gLogged = &logged;
        g_log_set_default_handler(&recordLog, nullptr);
        engine = std::make_unique<WebEngine>(AppPaths::fromEnvironment());
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 390, 700);
        gtk_window_present(window);
        bindings.loadFailed.connect([this](const std::string& notice) { notices.push_back(notice); });
    }
    ~ProxyViewTest() override {
        hide();
        gtk_window_destroy(window);
        test::drainMainLoop();
        g_log_set_default_handler(g_log_default_handler, nullptr);
        gLogged = nullptr;
        for (const auto& line : logged) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        for (const auto& notice : notices) EXPECT_EQ(notice.find(kSecret), std::string::npos) << notice;
    }

    static BrowserProfile identity(const std::string& launch, std::optional<std::string> proxy) {
        BrowserProfile p = BrowserProfile::make(1, launch, std::nullopt, "");
        p.userAgent = UAPool::all[0];
        p.proxy = std::move(proxy);
        return p;
    }

    void show(const BrowserProfile& profile) {
        hide();
        view = std::make_unique<BrowserView>(profile, bindings, [this](const std::string& url) { reported.push_back(url); },
                                             *engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
        g_signal_connect(view->webView(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, int* count) {
                             if (event == WEBKIT_LOAD_FINISHED) ++*count;
                         }),
                         &finishedLoads);
    }
    void hide() {
        if (!view) return;
        gtk_window_set_child(window, nullptr);
        view.reset();
    }

    bool finished(const std::string& url) {
        return waitUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; });
    }
    // Loads the address and waits for the error page shown in its place.
    bool loadAndShowError(const std::string& url) {
        const std::size_t noticesBefore = notices.size();
        const int finishedBefore = finishedLoads;
        bindings.command.send(nav::LoadURL{url});
        // The failed load finishes, then the error page's own load.
        return waitUntil([&] {
            return notices.size() > noticesBefore && finishedLoads >= finishedBefore + 2 && !bindings.isLoading.get() &&
                   bindings.urlText.get() == url;
        });
    }
    std::string pageText() { return test::evaluate(view->webView(), "document.body ? document.body.innerText : ''").value_or(""); }

    std::vector<std::string> logged;
    test::TemporaryHome home;
    TestSite site;
    std::unique_ptr<WebEngine> engine;
    GtkWindow* window = nullptr;
    BrowserBindings bindings;
    std::vector<std::string> reported;
    std::vector<std::string> notices;
    int finishedLoads = 0;
    std::unique_ptr<BrowserView> view;
};

// A goes through its HTTP proxy (plain requests and CONNECT tunnels), B goes direct, C goes
// through its SOCKS5 proxy; each proxy sees only its own identity's pages.
TEST_F(ProxyViewTest, EachIdentityTakesItsOwnRoute) {
    TestProxy httpProxy(Kind::http);
    TestProxy socksProxy(Kind::socks5);
    TestSite secure(true);

    show(identity(site.url("/a"), httpProxy.address()));
    ASSERT_TRUE(finished(site.url("/a")));
    webkit_network_session_set_tls_errors_policy(webkit_web_view_get_network_session(view->webView()),
                                                 WEBKIT_TLS_ERRORS_POLICY_IGNORE);
    bindings.command.send(nav::LoadURL{secure.url("/a-secure")});
    ASSERT_TRUE(finished(secure.url("/a-secure")));

    show(identity(site.url("/b"), std::nullopt));
    ASSERT_TRUE(finished(site.url("/b")));

    show(identity(site.url("/c"), socksProxy.address()));
    ASSERT_TRUE(finished(site.url("/c")));

    EXPECT_TRUE(httpProxy.forwardedTo(site.url("/a")));
    const std::string securePort = secure.url("").substr(secure.url("").rfind(':'));
    EXPECT_TRUE(httpProxy.forwardedTo("127.0.0.1" + securePort)) << "a CONNECT tunnel to the https site";
    EXPECT_FALSE(httpProxy.forwardedTo("/b"));
    EXPECT_FALSE(httpProxy.forwardedTo("/c"));
    const std::string sitePort = site.url("").substr(site.url("").rfind(':'));
    EXPECT_TRUE(socksProxy.forwardedTo("127.0.0.1" + sitePort));
    // The SOCKS5 proxy sees only the tunnel; it was made after A and B were done.
    ASSERT_EQ(socksProxy.forwarded().size(), 1u) << "one tunnel, for C's page only";
    EXPECT_EQ(site.requestsFor("/a").size(), 1u);
    EXPECT_EQ(site.requestsFor("/b").size(), 1u);
    EXPECT_EQ(site.requestsFor("/c").size(), 1u);
    EXPECT_EQ(secure.requestsFor("/a-secure").size(), 1u);
}

// A proxy that cannot be reached shows the engine's error page; nothing goes direct.
TEST_F(ProxyViewTest, AProxyThatIsDownShowsTheErrorPageAndNothingGoesDirect) {
    for (const char* scheme : {"http", "socks5"}) {
        SCOPED_TRACE(scheme);
        const std::string down = std::string(scheme) + "://127.0.0.1:" + std::to_string(test::closedPort());
        show(identity("about:blank", down));
        ASSERT_TRUE(finished("about:blank"));
        const std::string path = std::string("/down-") + scheme;
        ASSERT_TRUE(loadAndShowError(site.url(path)));
        EXPECT_NE(pageText().find("Could not connect to proxy server"), std::string::npos) << pageText();
        EXPECT_TRUE(site.requestsFor(path).empty());
        EXPECT_TRUE(reported.empty()) << "an error page is no last page";
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back().rfind("无法打开 127.0.0.1：", 0), 0u) << notices.back();
    }
}

// The stored credentials are offered once per attempt: a wrong password ends the load on an
// error page without offering them again, the right one goes through. Pages over https reach
// the proxy through a tunnel (CONNECT), plain ones as forwarded requests; both ask.
TEST_F(ProxyViewTest, AnHttpProxyGetsItsPasswordOncePerAttempt) {
    const TestProxy::Credentials right{"kivo", kSecret};
    TestProxy proxy(Kind::http, right);
    TestSite secure(true);
    const auto trustTestCertificate = [this] {
        webkit_network_session_set_tls_errors_policy(webkit_web_view_get_network_session(view->webView()),
                                                     WEBKIT_TLS_ERRORS_POLICY_IGNORE);
    };

    BrowserProfile a = identity("about:blank", proxy.address(TestProxy::Credentials{"kivo", "wrong-pw"}));
    show(a);
    ASSERT_TRUE(finished("about:blank"));
    trustTestCertificate();
    ASSERT_TRUE(loadAndShowError(secure.url("/wrong-secure")));
    EXPECT_EQ(proxy.credentialOffers(), 1) << "asked again in the same load, the password is not offered again";
    EXPECT_NE(pageText().find("代理服务器拒绝了用户名或密码（407）"), std::string::npos) << pageText();
    ASSERT_TRUE(loadAndShowError(site.url("/wrong")));
    // libsoup keeps the refused login for the session and asks no more: still no loop.
    EXPECT_EQ(proxy.credentialOffers(), 1);
    EXPECT_NE(pageText().find("代理服务器拒绝了用户名或密码（407）"), std::string::npos) << pageText();
    EXPECT_TRUE(proxy.forwarded().empty());
    EXPECT_TRUE(site.requestsFor("/wrong").empty());
    EXPECT_TRUE(secure.requestsFor("/wrong-secure").empty());
    EXPECT_TRUE(reported.empty());

    // A corrected password reaches a session that was not refused yet; this WebKitGTK has no
    // way to make a refused session ask again, so here it is the next start of the app.
    hide();
    engine = std::make_unique<WebEngine>(AppPaths::fromEnvironment());
    a.proxy = proxy.address(right);
    show(a);
    ASSERT_TRUE(finished("about:blank"));
    trustTestCertificate();
    bindings.command.send(nav::LoadURL{secure.url("/right-secure")});
    ASSERT_TRUE(finished(secure.url("/right-secure")));
    bindings.command.send(nav::LoadURL{site.url("/right")});
    ASSERT_TRUE(finished(site.url("/right")));
    EXPECT_TRUE(proxy.forwardedTo("/right"));
    EXPECT_EQ(site.requestsFor("/right").size(), 1u);
    EXPECT_EQ(secure.requestsFor("/right-secure").size(), 1u);
    EXPECT_EQ(reported, (std::vector<std::string>{secure.url("/right-secure"), site.url("/right")}));
}

// GIO's SOCKS5 client takes the password from the proxy address and never asks: a wrong one
// fails the handshake and shows the engine's error page; the right one opens any page.
TEST_F(ProxyViewTest, ASocks5ProxyGetsItsPasswordInTheHandshake) {
    const TestProxy::Credentials right{"kivo", kSecret};
    TestProxy proxy(Kind::socks5, right);
    TestSite secure(true);

    show(identity("about:blank", proxy.address(TestProxy::Credentials{"kivo", "wrong-pw"})));
    ASSERT_TRUE(finished("about:blank"));
    ASSERT_TRUE(loadAndShowError(site.url("/wrong")));
    EXPECT_NE(pageText().find("SOCKSv5"), std::string::npos) << pageText();
    // One handshake per connection, and WebKit opens up to two for a page (it connects ahead).
    EXPECT_GE(proxy.credentialOffers(), 1);
    EXPECT_LE(proxy.credentialOffers(), 2);
    EXPECT_TRUE(proxy.forwarded().empty());
    EXPECT_TRUE(site.requestsFor("/wrong").empty());

    show(identity("about:blank", proxy.address(right)));
    ASSERT_TRUE(finished("about:blank"));
    webkit_network_session_set_tls_errors_policy(webkit_web_view_get_network_session(view->webView()),
                                                 WEBKIT_TLS_ERRORS_POLICY_IGNORE);
    bindings.command.send(nav::LoadURL{secure.url("/right-secure")});
    ASSERT_TRUE(finished(secure.url("/right-secure")));
    bindings.command.send(nav::LoadURL{site.url("/right")});
    ASSERT_TRUE(finished(site.url("/right")));
    EXPECT_EQ(secure.requestsFor("/right-secure").size(), 1u);
    EXPECT_EQ(site.requestsFor("/right").size(), 1u);
}

// A new proxy for the identity on screen is used from its next page load on; so is none.
TEST_F(ProxyViewTest, AChangedProxyAppliesToTheNextLoad) {
    TestProxy first(Kind::http);
    TestProxy second(Kind::socks5);
    BrowserProfile a = identity(site.url("/one"), first.address());
    show(a);
    ASSERT_TRUE(finished(site.url("/one")));

    a.proxy = second.address();
    engine->sessions().followProxies({a});
    bindings.command.send(nav::LoadURL{site.url("/two")});
    ASSERT_TRUE(finished(site.url("/two")));

    a.proxy.reset();
    engine->sessions().followProxies({a});
    bindings.command.send(nav::LoadURL{site.url("/three")});
    ASSERT_TRUE(finished(site.url("/three")));

    EXPECT_TRUE(first.forwardedTo("/one"));
    EXPECT_FALSE(first.forwardedTo("/two"));
    EXPECT_FALSE(first.forwardedTo("/three"));
    EXPECT_EQ(second.forwarded().size(), 1u);
    EXPECT_EQ(site.requestsFor("/three").size(), 1u);
}

}  // namespace
}  // namespace kivo
