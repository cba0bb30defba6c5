// The browser's pure rules, as tables.
#include <gtest/gtest.h>

#include "browser/browser_bindings.h"
#include "browser/external_app_rule.h"
#include "browser/load_failure.h"
#include "browser/navigation_policy.h"
#include "browser/navigator_profile.h"
#include "browser/page_menu.h"
#include "browser/page_request.h"
#include "browser/preferred_languages.h"
#include "browser/proxy_route.h"
#include "model/text.h"
#include "model/ua_pool.h"

namespace kivo {
namespace {

TEST(Whitespace, TrimsTheWholeSetAndNothingElse) {
    struct Row { std::string in, out; };
    const Row rows[] = {
        {"", ""},
        {" \t\n\r\v\f", ""},
        {"\u00A0\u1680\u2000\u200A\u202F\u205F\u3000\u2028\u2029\u0085a b\u3000", "a b"},
        {"\u200Bx\u200B", "\u200Bx\u200B"},  // zero-width space is not a space separator
        {"  例子  ", "例子"},
        {"\xff x \xfe", "\xff x \xfe"},  // bytes that are not UTF-8 stay
        {"\xC0\xA0x\xC0\xA0", "\xC0\xA0x\xC0\xA0"},  // so does an overlong space
    };
    for (const auto& r : rows) EXPECT_EQ(trimWhitespaceAndNewlines(r.in), r.out) << r.in;
}

TEST(PageRequest, NormalisesTextIntoOneURL) {
    struct Row { std::string text; std::optional<std::string> url; };
    const Row rows[] = {
        {"", "about:blank"},
        {" \n\t ", "about:blank"},
        {"  about:blank \n", "about:blank"},
        // Not the blank page, case matters: prefixed, and "https://ABOUT:BLANK" has a bad port.
        {"ABOUT:BLANK", std::nullopt},
        {"About:blank", std::nullopt},
        {"  example.com  ", "https://example.com"},
        {"example.com/path?q=1", "https://example.com/path?q=1"},
        {"http://example.com/x", "http://example.com/x"},
        {"HTTPS://Example.com", "https://Example.com"},
        {"example.com/login?next=https://shop.example/", std::nullopt},  // "://" inside: not prefixed
        {"https://shop.example/login?next=https://a.example/", "https://shop.example/login?next=https://a.example/"},
        {"https://exa mple.com", std::nullopt},
        {"two words", std::nullopt},
        {"https://example.com/%zz", std::nullopt},
        {"https://example.com/<script>", std::nullopt},
        {"https://", std::nullopt},
        {"ftp://files.example/a", "ftp://files.example/a"},
        {"https://例子.com/路径", "https://xn--fsqu00a.com/%E8%B7%AF%E5%BE%84"},
        {"https://shop.example/p?token=Q%2B1&x=%E4%B8%AD", "https://shop.example/p?token=Q%2B1&x=%E4%B8%AD"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
    };
    for (const auto& r : rows) {
        auto request = pageRequestFor(r.text);
        if (r.url) {
            ASSERT_TRUE(request) << r.text;
            EXPECT_EQ(request->url, *r.url) << r.text;
        } else {
            EXPECT_FALSE(request) << r.text << " -> " << request->url;
        }
    }
}

TEST(NavigationPolicy, SchemeTable) {
    struct Row { std::string url, scheme; bool inView; };
    const Row rows[] = {
        {"http://a", "http", true},     {"HTTPS://a", "https", true}, {"about:blank", "about", true},
        {"data:text/plain,x", "data", true}, {"blob:https://a/1", "blob", true},
        {"weixin://dl/pay", "weixin", false}, {"alipays://platformapi", "alipays", false},
        {"mailto:a@b.c", "mailto", false}, {"tel:10086", "tel", false}, {"file:///etc/passwd", "file", false},
        {"x-app+1.v://", "x-app+1.v", false}, {"", "", false}, {"//host/path", "", false},
        {"1abc:x", "", false}, {":nothing", "", false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(urlScheme(r.url), r.scheme) << r.url;
        EXPECT_EQ(isInViewScheme(urlScheme(r.url)), r.inView) << r.url;
    }
}

TEST(NavigationPolicy, DecisionTable) {
    using D = NavigationDecision;
    struct Row { std::optional<std::string> url; bool newWindow; D decision; };
    const Row rows[] = {
        {std::nullopt, false, D::Allow},
        {std::nullopt, true, D::Allow},
        {"https://shop.example/", false, D::Allow},
        {"https://shop.example/", true, D::CancelAndLoadInPlace},
        {"HTTP://shop.example/", true, D::CancelAndLoadInPlace},
        {"about:blank", true, D::Allow},
        {"data:text/html,hi", true, D::Allow},
        {"blob:https://shop.example/1", true, D::Allow},
        {"weixin://wap/pay?x=1", false, D::CancelAndOpenExternally},
        {"alipays://platformapi/startapp", true, D::CancelAndOpenExternally},
        {"mailto:a@b.c", false, D::CancelAndOpenExternally},
        {"tel:10086", false, D::CancelAndOpenExternally},
        {"file:///etc/passwd", false, D::Cancel},
        {"FILE:///home", true, D::Cancel},
        {"relative/path", false, D::Allow},
        {"relative/path", true, D::Allow},
    };
    for (const auto& r : rows)
        EXPECT_EQ(decideNavigation(r.url, r.newWindow), r.decision) << r.url.value_or("(none)") << " " << r.newWindow;
}

TEST(ExternalApp, AsksOnlyWhereSomeAppHandlesTheScheme) {
    struct Row { std::string url; bool handled; bool asks; };
    const Row rows[] = {
        {"weixin://wap/pay", true, true},
        {"weixin://wap/pay", false, false},
        {"file:///etc/passwd", true, false},
        {"https://a.example/", true, false},
        {"no-scheme", true, false},
    };
    for (const auto& r : rows) EXPECT_EQ(externalAppConsent(r.url, r.handled).has_value(), r.asks) << r.url;

    const auto prompt = externalAppConsent("ALIPAYS://platformapi", true);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title, "打开外部应用？");
    EXPECT_EQ(prompt->message, "此网页想用其他应用打开「alipays」链接。");
    EXPECT_EQ(prompt->cancelLabel, "取消");
    EXPECT_EQ(prompt->openLabel, "打开");
}

TEST(NavigatorProfile, FollowsTheDeviceTheUserAgentNames) {
    struct Row { std::size_t pool; std::string platform, vendor; int touchPoints; bool mobile; };
    const Row rows[] = {
        {0, "iPhone", "Apple Computer, Inc.", 5, true},
        {3, "iPad", "Apple Computer, Inc.", 5, true},
        {4, "iPhone", "Apple Computer, Inc.", 5, true},  // Chrome on iOS is WebKit
        {6, "iPhone", "Apple Computer, Inc.", 5, true},  // Firefox on iOS too
        {8, "Linux armv81", "Google Inc.", 5, true},
        {9, "Win32", "Google Inc.", 0, false},
    };
    for (const auto& r : rows) {
        const auto profile = navigatorProfileFor(UAPool::all[r.pool]);
        ASSERT_TRUE(profile) << r.pool;
        EXPECT_EQ(profile->platform, r.platform) << r.pool;
        EXPECT_EQ(profile->vendor, r.vendor) << r.pool;
        EXPECT_EQ(profile->maxTouchPoints, r.touchPoints) << r.pool;
        EXPECT_EQ(profile->touchEvents, r.mobile) << r.pool;
        EXPECT_EQ(profile->mobileScreen, r.mobile) << r.pool;
    }
    EXPECT_FALSE(navigatorProfileFor("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15"));
    EXPECT_FALSE(navigatorProfileFor(""));
}

TEST(PreferredLanguages, TheLocaleWhenItNamesALanguageElseChinese) {
    using L = std::vector<std::string>;
    const L chinese{"zh-CN", "zh"};
    struct Row { LocaleSettings locale; L languages; };
    const Row rows[] = {
        {{"", "", ""}, chinese},
        {{"", "", "C"}, chinese},
        {{"", "", "C.UTF-8"}, chinese},
        {{"", "", "POSIX"}, chinese},
        {{"C", "", "en_US.UTF-8"}, chinese},  // LC_ALL decides over LANG
        {{"", "", "en_US.UTF-8"}, {"en-US", "en"}},
        {{"", "de_DE", "en_US.UTF-8"}, {"de-DE", "de"}},  // LC_MESSAGES over LANG
        {{"", "C", "fr_FR.UTF-8"}, chinese},
        {{"ja_JP.eucJP", "de_DE", "en_US"}, {"ja-JP", "ja"}},
        {{"", "", "zh_TW.UTF-8"}, {"zh-TW", "zh"}},
        {{"", "", "zh_CN.GB18030"}, chinese},
        {{"", "", "sr_RS@latin"}, {"sr-RS", "sr"}},
        {{"", "", "de"}, {"de"}},
        {{"", "", "ast_ES.UTF-8"}, {"ast-ES", "ast"}},
        {{"", "", "es_419.UTF-8"}, {"es-419", "es"}},
        {{"", "", "EN_us"}, {"en-US", "en"}},
        {{"", "", "en-GB"}, {"en-GB", "en"}},
        {{"", "", "zh_Hans_CN"}, {"zh"}},  // a script, not a territory, follows the language
        {{"", "", "1x_US"}, chinese},
        {{"", "", "?"}, chinese},
        {{"", "", "\xe4\xb8\xad"}, chinese},
    };
    for (const auto& r : rows)
        EXPECT_EQ(preferredLanguages(r.locale), r.languages)
            << r.locale.lcAll << "|" << r.locale.lcMessages << "|" << r.locale.lang;
}

TEST(LoadFailure, AFailureThatShowedNothingPutsTheOldPageBackAndSaysWhy) {
    using K = LoadFailureKind;
    const std::string shop = "https://shop.example/cart";
    const std::string failing = "https://www.bing.com/search?q=1";
    struct Row { bool beforeCommit; std::optional<std::string> shown; K kind; LoadFailureOutcome outcome; };
    const Row rows[] = {
        {true, shop, K::Failed, {shop, "无法打开 www.bing.com：Could not resolve host"}},
        {true, shop, K::Stopped, {shop, std::nullopt}},
        {true, shop, K::TurnedAway, {shop, std::nullopt}},
        {true, std::nullopt, K::Failed, {std::nullopt, "无法打开 www.bing.com：Could not resolve host"}},
        {true, std::nullopt, K::Stopped, {std::nullopt, std::nullopt}},
        {false, shop, K::Failed, {std::nullopt, std::nullopt}},  // its page is on screen: nothing changes
        {false, shop, K::Stopped, {std::nullopt, std::nullopt}},
    };
    for (const auto& r : rows) {
        const LoadFailure failure{r.beforeCommit, failing, r.shown, r.kind, "Could not resolve host"};
        const LoadFailureOutcome outcome = loadFailureOutcome(failure);
        EXPECT_EQ(outcome.urlText, r.outcome.urlText) << r.beforeCommit << " " << static_cast<int>(r.kind);
        EXPECT_EQ(outcome.notice, r.outcome.notice) << r.beforeCommit << " " << static_cast<int>(r.kind);
    }
}

TEST(LoadFailure, NoticeNamesTheHost) {
    struct Row { std::string url, host, notice; };
    const Row rows[] = {
        {"http://127.0.0.1:4711/", "127.0.0.1", "无法打开 127.0.0.1：原因"},
        {"https://user:pw@shop.example:8443/a?b#c", "shop.example", "无法打开 shop.example：原因"},
        {"https://shop.example?x=a@b", "shop.example", "无法打开 shop.example：原因"},
        {"http://[::1]:8080/x", "[::1]", "无法打开 [::1]：原因"},
        {"https://xn--fsqu00a.com", "xn--fsqu00a.com", "无法打开 xn--fsqu00a.com：原因"},
        {"about:blank", "", "无法打开 about:blank：原因"},
        {"", "", "无法打开 ：原因"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(urlHost(r.url), r.host) << r.url;
        EXPECT_EQ(loadFailureNotice(r.url, "原因"), r.notice) << r.url;
    }
    EXPECT_EQ(loadFailureNotice("https://a.example/", ""), "无法打开 a.example");
}

TEST(PageMenu, ItemsFollowWhatIsUnderThePointer) {
    using enum PageMenuItem;
    using Items = std::vector<PageMenuItem>;
    struct Row { PageMenuContext context; Items items; std::string labels; };
    //            link   selection field  back   forward menu's turn
    const Row rows[] = {
        {{false, false, false, false, false, false}, {Reload}, "刷新"},
        {{false, false, false, true, false, false}, {Back, Reload}, "后退 刷新"},
        {{false, false, false, true, true, false}, {Back, Forward, Reload}, "后退 前进 刷新"},
        {{false, false, false, false, true, false}, {Forward, Reload}, "前进 刷新"},
        {{false, true, false, true, true, false}, {Copy, SelectAll}, "拷贝 全选"},
        {{true, false, false, true, true, false}, {CopyLink}, "拷贝链接"},
        {{true, true, false, false, false, false}, {CopyLink, Copy, SelectAll}, "拷贝链接 拷贝 全选"},
        {{false, false, true, true, false, false}, {FieldPaste, FieldSelectAll}, "粘贴 全选"},
        {{false, true, true, false, false, false}, {FieldCut, FieldCopy, FieldPaste, FieldSelectAll}, "剪切 拷贝 粘贴 全选"},
        {{false, false, true, false, false, true}, {FieldPaste, FieldSelectAll}, "粘贴 全选"},
        {{false, false, false, true, false, true}, {Copy, SelectAll}, "拷贝 全选"},
        {{true, false, false, false, false, true}, {Copy, SelectAll}, "拷贝 全选"},
    };
    for (const auto& r : rows) {
        const Items items = pageMenuItems(r.context);
        EXPECT_EQ(items, r.items) << r.labels;
        std::string labels;
        for (PageMenuItem item : items) labels += (labels.empty() ? "" : " ") + std::string(pageMenuLabel(item));
        EXPECT_EQ(labels, r.labels);
    }
}

TEST(Bindings, WatchersHearOnlyChanges) {
    BrowserBindings b;
    int heard = 0;
    b.urlText.signalChanged().connect([&] { ++heard; });
    for (const char* text : {"https://a.example/", "https://a.example/", "https://b.example/", "", ""}) b.urlText.set(text);
    EXPECT_EQ(heard, 3);
}

TEST(CommandChannel, EveryCommandRunsOnceInTheViewThatHoldsTheChannel) {
    CommandChannel channel;
    std::vector<NavCommand> watched, first, second;
    channel.signalSent().connect([&](const NavCommand& c) { watched.push_back(c); });

    channel.send(nav::LoadURL{"https://a.example/"});  // no view yet: it waits
    const int firstKey = channel.take([&](const NavCommand& c) { first.push_back(c); });
    channel.send(nav::Reload{});
    channel.send(nav::Reload{});  // the same again runs again
    // The next view takes over before the first one goes; the first letting go changes nothing.
    const int secondKey = channel.take([&](const NavCommand& c) { second.push_back(c); });
    channel.release(firstKey);
    channel.send(nav::Back{});
    channel.release(secondKey);
    channel.send(nav::Forward{});  // waits for a view again

    const std::vector<NavCommand> expectedFirst = {nav::LoadURL{"https://a.example/"}, nav::Reload{}, nav::Reload{}};
    const std::vector<NavCommand> expectedSecond = {nav::Back{}};
    EXPECT_EQ(first, expectedFirst);
    EXPECT_EQ(second, expectedSecond);
    EXPECT_EQ(watched.size(), 5u);
    std::vector<NavCommand> third;
    channel.take([&](const NavCommand& c) { third.push_back(c); });
    EXPECT_EQ(third, std::vector<NavCommand>{nav::Forward{}});
}


TEST(ProxyRoute, TheEngineGetsSocksCredentialsInTheAddressAndHttpOnesWhenAsked) {
    const auto parsed = [](const char* text) { return std::get<ProxyAddress>(parseProxyAddress(text)); };
    EXPECT_EQ(engineProxyURI(parsed("socks5://u:p%40w@127.0.0.1:1080")), "socks5://u:p%40w@127.0.0.1:1080");
    EXPECT_EQ(engineProxyURI(parsed("socks5://h:1080")), "socks5://h:1080");
    EXPECT_EQ(engineProxyURI(parsed("http://u:pw@h:3128")), "http://h:3128");

    using A = ProxyAuthAnswer;
    struct Row { std::optional<ProxyAddress> proxy; bool offered; A answer; };
    const Row rows[] = {
        {parsed("http://u:pw@h:3128"), false, A::useStored},
        {parsed("http://u:pw@h:3128"), true, A::withoutCredentials},  // asked again in the same load
        {parsed("http://h:3128"), false, A::withoutCredentials},      // nothing stored to offer
        {std::nullopt, false, A::withoutCredentials},
    };
    for (const auto& r : rows) EXPECT_EQ(proxyAuthAnswer(r.proxy, r.offered), r.answer) << r.offered;
}

TEST(LoadFailure, AnIdentityWithAProxyGetsTheErrorPage) {
    using K = LoadFailureKind;
    const std::string shop = "https://shop.example/cart";
    const std::string failing = "https://www.bing.com/search?q=1";
    const std::string notice = "无法打开 www.bing.com：Could not connect to proxy server";
    struct Row { bool beforeCommit; K kind; LoadFailureOutcome outcome; };
    const Row rows[] = {
        {true, K::Failed, {std::nullopt, notice, true}},  // the error page's address follows
        {true, K::Stopped, {shop, std::nullopt, false}},  // stopped on purpose: nothing to explain
        {true, K::TurnedAway, {shop, std::nullopt, false}},
        {false, K::Failed, {std::nullopt, std::nullopt, false}},  // part of the page is on screen
    };
    for (const auto& r : rows) {
        const LoadFailure failure{r.beforeCommit, failing, shop, r.kind, "Could not connect to proxy server", true};
        EXPECT_EQ(loadFailureOutcome(failure), r.outcome) << r.beforeCommit << " " << static_cast<int>(r.kind);
    }
    // The address is the page's text, never its markup.
    EXPECT_EQ(proxyRefusalPage("a<b>&\"c"),
              "<!doctype html><html><head><meta charset=utf-8><title>无法打开 a&lt;b&gt;&amp;&quot;c："
              "代理服务器拒绝了用户名或密码（407）</title></head><body><p>无法打开 a&lt;b&gt;&amp;&quot;c："
              "代理服务器拒绝了用户名或密码（407）</p></body></html>");
}

}  // namespace
}  // namespace kivo
