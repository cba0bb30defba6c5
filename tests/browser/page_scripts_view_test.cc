// The shop address submission and the paste into the page, in real web views against a
// fake shop on 127.0.0.1.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <nlohmann/json.hpp>

#include "browser/browser_view.h"
#include "browser/script_runner.h"
#include "fake_shop.h"
#include "model/paths.h"
#include "web_test_support.h"

namespace kivo {
namespace {

using test::FakeShop;
using test::waitUntil;

// Generous: the test machine may be busy with other web processes.
constexpr std::chrono::seconds kPatience{45};

// Each test gets its own engine and a presented 390×700 window; `show` swaps in a fresh identity,
// while `open` navigates the current one.
class PageScriptsTest : public ::testing::Test {
protected:
    PageScriptsTest() {
        engine = std::make_unique<WebEngine>(AppPaths::fromEnvironment());
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 390, 700);
        gtk_window_present(window);
    }
    ~PageScriptsTest() override {
        gtk_window_set_child(window, nullptr);
        view.reset();
        gtk_window_destroy(window);
        test::drainMainLoop();
    }

    // Shows a fresh identity on `url` and waits for the page.
    void show(const std::string& url) {
        // The old view leaves the window and is dropped before the new one is made, so the window
        // never holds two views.
        gtk_window_set_child(window, nullptr);
        view.reset();
        BrowserProfile p = BrowserProfile::make(1, url, std::nullopt, "");
        view = std::make_unique<BrowserView>(p, bindings, [](const std::string&) {}, *engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
        // On a timeout the URL last reported is printed.
        ASSERT_TRUE(waitUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; }, kPatience))
            << bindings.urlText.get();
    }
    void open(const std::string& url) {
        // Keeps the same view, so what earlier pages left behind (such as the login page in the
        // first test) stays with this identity.
        bindings.command.send(nav::LoadURL{url});
        ASSERT_TRUE(waitUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; }, kPatience))
            << bindings.urlText.get();
    }
    // Runs the command and waits for its one message.
    std::string resultOf(NavCommand command) {
        std::vector<std::string> answers;
        auto heard = bindings.addressResult.connect([&](const std::string& m) { answers.push_back(m); });
        bindings.command.send(command);
        EXPECT_TRUE(waitUntil([&] { return !answers.empty(); }, kPatience));
        heard.disconnect();
        EXPECT_EQ(answers.size(), 1u);
        // Only one message may arrive, though one that comes after the wait is not seen here.
        return answers.empty() ? std::string() : answers.front();
    }
    std::optional<std::string> js(const std::string& script) { return test::evaluate(view->webView(), script); }

    test::TemporaryHome home;
    FakeShop shop;
    std::unique_ptr<WebEngine> engine;
    GtkWindow* window = nullptr;
    BrowserBindings bindings;
    std::unique_ptr<BrowserView> view;
};

// Quotes, a backslash, a line break and apostrophes test escaping from end to end.
const AddressEntry kAddress{Uuid::random(), "张\"三\"", "13812345678", "广东省", "深圳市", "南山区",
                            "科技园 \\ 南路\n18号 '甲'", "公司"};

TEST_F(PageScriptsTest, SubmitsFromTheLoggedInPageAndMapsEveryAnswer) {
    // The token comes from the login address, the shop and xid values from the page's query.
    show(shop.url("/login?token=T0k"));
    open(shop.url("/page.html?shopId=S9&xid=X1"));

    shop.answer.body = R"({"success":true})";
    EXPECT_EQ(resultOf(nav::AddAddress{kAddress}), "已添加收货地址并设为默认");
    ASSERT_EQ(shop.addressRequests().size(), 1u);
    const auto& r = shop.addressRequests()[0];
    EXPECT_EQ(r.method, "POST");
    // Header names are compared in lower case: xid and shopid come from the page query, auth-token
    // and mstoken from the login token, the others are fixed values.
    const std::map<std::string, std::string> expected = {
        {"content-type", "application/json"}, {"app-login-channel", "xdWxH5"},
        {"x-hades-env-identity", "env-7"},    {"ls", "true"},
        {"xid", "X1"},                        {"auth-token", "T0k"},
        {"mstoken", "T0k"},                   {"shopid", "S9"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(r.headers.count(name) ? r.headers.at(name) : "<none>", value) << name;
    EXPECT_NE(r.headers.at("cookie").find("mstoken=T0k"), std::string::npos);
    const auto body = nlohmann::json::parse(r.body);
    EXPECT_EQ(body, nlohmann::json::parse(shopAddressPayload(kAddress)));
    EXPECT_EQ(body["street"], kAddress.street);  // quotes, backslashes and line breaks unchanged

    // 12 + 200 + 14 = 226 characters; the expected message keeps only the first 120 of them.
    const std::string html = "<html><body>" + std::string(200, 'x') + "</body></html>";
    // A code of "00000" counts as success even with success false, a numeric 0 does not; a msg or
    // message text is used whole (150 characters kept), and a body with neither is echoed after
    // "FAIL:".
    const std::vector<std::pair<FakeShop::Answer, std::string>> cases = {
        {{"application/json", R"({"success":false,"code":"00000"})"}, "已添加收货地址并设为默认"},
        {{"application/json", R"({"success":false,"code":0})"}, R"(FAIL:{"success":false,"code":0})"},
        {{"application/json", R"({"code":"0","msg":"地址已满"})"}, "FAIL:地址已满"},
        {{"application/json", R"({"success":false,"message":")" + std::string(150, 'm') + R"("})"},
         "FAIL:" + std::string(150, 'm')},
        {{"application/json", "null"}, "FAIL:null"},
        {{"text/html", html}, "BAD_RESPONSE:" + html.substr(0, 120)},
    };
    for (const auto& [answer, message] : cases) {
        shop.answer = answer;
        EXPECT_EQ(resultOf(nav::AddAddress{kAddress}), message) << answer.body;
    }
    // The answer is reset before the connection is dropped; only the "ERR:" prefix is checked,
    // since the text after it is left open.
    shop.answer = FakeShop::Answer{};
    shop.answer.dropConnection = true;
    EXPECT_EQ(resultOf(nav::AddAddress{kAddress}).rfind("ERR:", 0), 0u);
}

TEST_F(PageScriptsTest, TokenSourcesAndTheirAbsence) {
    // A fresh identity has no cookie: the token comes from the address's "token" parameter.
    show(shop.url("/page.html?token=Q%2B1"));
    shop.answer.body = R"({"success":true})";
    EXPECT_EQ(resultOf(nav::AddAddress{kAddress}), "已添加收货地址并设为默认");
    ASSERT_EQ(shop.addressRequests().size(), 1u);
    EXPECT_EQ(shop.addressRequests()[0].headers.at("auth-token"), "Q+1");
    EXPECT_EQ(shop.addressRequests()[0].headers.count("shopid"), 0u);

    // What the login marks learn from each submission on screen, for the identity shown.
    std::vector<std::pair<Uuid, SubmissionResult>> submitted;
    // The signal reports the identity shown and how its submission ended.
    bindings.addressSubmitted.connect([&](const Uuid& id, SubmissionResult r) { submitted.emplace_back(id, r); });
    // This address has no token, so the submission ends as not logged in.
    open(shop.url("/page.html"));
    EXPECT_EQ(resultOf(nav::AddAddress{kAddress}), "当前身份未登录，请先在页面里登录后再试");
    EXPECT_EQ(submitted, (std::vector<std::pair<Uuid, SubmissionResult>>{{view->identity(), SubmissionResult::notLoggedIn}}));
    // The site itself puts a malformed escape into its address.
    js("history.replaceState(null, '', '/page.html?mstoken=A&xid=%E4%ZZ'); ''");
    EXPECT_EQ(resultOf(nav::AddAddress{kAddress}).rfind("ERR:URIError", 0), 0u);
    EXPECT_EQ(shop.addressRequests().size(), 1u);  // neither sent anything
}

// There is no BrowserView here; the answers are checked right after the calls with no waiting, so
// both must arrive synchronously.
TEST_F(PageScriptsTest, WithoutAPageBothAnswerAtOnce) {
    BrowserBindings own;
    Coordinator coordinator(own, {}, *engine, nullptr);
    std::vector<std::string> answers;
    own.addressResult.connect([&](const std::string& m) { answers.push_back(m); });
    coordinator.addAddress(kAddress, own.addressResult);
    coordinator.pasteClipboard("x", own.addressResult);
    EXPECT_EQ(answers, (std::vector<std::string>{"页面未就绪", "页面未就绪"}));
}

TEST_F(PageScriptsTest, AScriptThatNeverSettlesTimesOutOnceAndALateAnswerIsDropped) {
    show(shop.url("/page.html"));
    std::vector<ScriptOutcome> outcomes;
    // Both scripts get the same timeout of 1: one never settles, the other settles at 2500 ms.
    runPageScript(view->webView(), "new Promise(() => {})", 1, [&](ScriptOutcome o) { outcomes.push_back(o); });
    runPageScript(view->webView(), "new Promise(ok => setTimeout(() => ok('late'), 2500))", 1,
                  [&](ScriptOutcome o) { outcomes.push_back(o); });
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
    for (const auto& o : outcomes) EXPECT_EQ(addressResultMessage(o), "调用失败：请求超时");
    bool waited = false;
    // The captureless lambda converts to a plain callback; `waited` is a local that lives until
    // the wait ends.
    g_timeout_add(2000, [](gpointer flag) { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; }, &waited);
    ASSERT_TRUE(waitUntil([&] { return waited; }));
    // The 2000 ms wait gives the late promise time to settle; the count must stay at two.
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(PageScriptsTest, PasteChoosesTheSmartFillInput) {
    show(shop.url("/page.html"));
    struct Case {
        std::string body;
        std::string message;
        std::string filled;  // id of the element that must hold the text
    };
    // A textarea with a placeholder is chosen over a plain input; between two matching
    // placeholders "a" is chosen; hidden inputs and password, number and email inputs are never
    // chosen; an untyped input is chosen when nothing better is there.
    const std::vector<Case> cases = {
        {R"(<input id="plain"><textarea id="smart" placeholder="请粘贴或输入地址"></textarea>)",
         "已粘贴到输入框，等它自动识别下方字段", "smart"},
        {R"(<input id="a" placeholder="详细地址"><input id="b" type="text" placeholder="地址信息">)",
         "已粘贴到输入框，等它自动识别下方字段", "a"},
        {R"(<input id="h" type="text" style="display:none"><div hidden><input id="h2"></div>)",
         "当前页面没找到地址输入框，请先进到添加地址页再点", ""},
        {R"(<input type="password" placeholder="地址信息"><input type="number"><input type="email" placeholder="详细地址">)",
         "当前页面没找到地址输入框，请先进到添加地址页再点", ""},
        {R"(<input type="email" placeholder="详细地址"><input id="untyped">)", "已粘贴到输入框，等它自动识别下方字段", "untyped"},
    };
    // The text mixes a line break, quotes, a backslash, a tab, U+2028 and a control byte.
    const std::string text = "收货人：张三\n\"引号\" \\ \ttab \u2028 \x01 end";
    int page = 0;
    for (const auto& c : cases) {
        shop.pageHtml = "<!doctype html><meta charset=utf-8><body>" + c.body + "</body>";
        // Each case gets a distinct address, so `open` waits for the new load instead of matching
        // the URL already shown.
        open(shop.url("/page.html?n=" + std::to_string(++page)));
        EXPECT_EQ(resultOf(nav::PasteClipboard{text}), c.message) << c.body;
        if (!c.filled.empty()) {
            // Single-line inputs drop line breaks from any value they are given.
            std::string expected = text;
            // Whether the filled element is a textarea is read from the case's markup.
            if (c.body.find("<textarea id=\"" + c.filled) == std::string::npos) std::erase(expected, '\n');
            EXPECT_EQ(js("document.getElementById('" + c.filled + "').value"), expected) << c.body;
            // The filled element must also hold the focus.
            EXPECT_EQ(js("document.activeElement.id"), c.filled);
        }
    }
}

TEST_F(PageScriptsTest, PasteReachesFrameworkTrackedInputsAndEmptiesOnEmptyText) {
    // The page redefines the textarea's value so that a plain assignment on the element records
    // the new value and the next "input" event is ignored.
    shop.pageHtml = R"(<!doctype html><meta charset=utf-8><body>
        <textarea id="box" placeholder="粘贴地址，自动识别"></textarea>
        <script>
          // As script frameworks do: the element's own value property remembers the last
          // value it was given, and an "input" event counts only when the real one differs.
          const box = document.getElementById("box");
          const proto = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value");
          let tracked = box.value;
          Object.defineProperty(box, "value", {
            get() { return proto.get.call(this); },
            set(v) { tracked = v; proto.set.call(this, v); },
          });
          window.seen = [];
          box.addEventListener("input", () => {
            const real = proto.get.call(box);
            if (real !== tracked) { tracked = real; window.seen.push(real); }
          });
          window.changes = 0;
          box.addEventListener("change", () => window.changes++);
        </script></body>)";
    show(shop.url("/page.html"));
    EXPECT_EQ(resultOf(nav::PasteClipboard{"广东省深圳市"}), "已粘贴到输入框，等它自动识别下方字段");
    // Exactly one counted input with the text and one change event: the paste got past the
    // tracking value property.
    EXPECT_EQ(js("JSON.stringify([window.seen, window.changes])"), R"([["广东省深圳市"],1])");
    // Empty text is still a success and leaves the box empty.
    EXPECT_EQ(resultOf(nav::PasteClipboard{""}), "已粘贴到输入框，等它自动识别下方字段");
    EXPECT_EQ(js("document.getElementById('box').value"), "");
}

}  // namespace
}  // namespace kivo
