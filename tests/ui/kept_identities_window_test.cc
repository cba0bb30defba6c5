// "在后台保留最近的身份" in the real window with real web views: a kept identity comes back
// as it was, without a request; kept views go on low memory and on every change that makes
// them stale; with nothing kept each switch builds the one view anew, as always.
#include <gtest/gtest.h>

#include <regex>

#include <gio/gio.h>
#include <webkit/webkit.h>

#include "../browser/web_test_support.h"
#include "browser/identity_views.h"
#include "browser/render_choice.h"
#include "ui/kept_identities_rows.h"
#include "ui/kept_identities_setting.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/main_window.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::waitUntil;

constexpr const char* kTypedText = "张三 13800138000 广东省深圳市南山区科技园";

class KeptIdentitiesTest : public test::WindowTest {
protected:
    void SetUp() override {
        // A tall page with a text field, as a shop's address form is.
        site.route("/form", [](const test::SiteRequest&) {
            return test::TestSite::Response{
                "<!doctype html><meta charset=utf-8><body><input id=address style='width:300px'>"
                "<div style='height:4000px'>表单</div></body>",
                {}};
        });
        WindowTest::SetUp();
        probe::setHome(store, site.url("/form"));
        probe::addIdentities(store, 2);
        ids = probe::identityIDs(store);
        // Each identity was left on a page of its own.
        for (std::size_t i = 0; i < ids.size(); ++i) probe::setLastURL(store, ids[i], pageOf(ids[i]));
        probe::select(store, ids[0]);
    }

    std::string pageOf(const Uuid& id) const { return site.url("/form?identity=" + id.toString()); }

    IdentityViews& views() { return window->content().identityViews(); }
    std::size_t formRequests() const { return site.requestsFor("/form").size(); }
    WebKitWebView* shownWebView() { return window->content().browserView()->webView(); }

    // Selects the identity and waits until its page is on screen and finished.
    void switchTo(const Uuid& id) {
        probe::select(store, id);
        ASSERT_EQ(window->content().browserView()->identity(), id);
        const std::string url = pageOf(id);
        ASSERT_TRUE(waitUntil([&] {
            auto& b = model->bindings();
            return !b.isLoading.get() && b.urlText.get() == url;
        }, test::kWindowPatience));
    }
    std::string js(const std::string& script) { return test::evaluate(shownWebView(), script).value_or("<none>"); }

    test::TestSite site;
    std::vector<Uuid> ids;
};

// The first widget of type W inside `root`, depth first.
template <class W>
W* findWidget(Gtk::Widget& root) {
    if (auto* found = dynamic_cast<W*>(&root)) return found;
    for (Gtk::Widget* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (W* found = findWidget<W>(*child)) return found;
    return nullptr;
}

bool hasLabel(Gtk::Widget& root, const std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_text().raw() == text) return true;
    for (Gtk::Widget* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (hasLabel(*child, text)) return true;
    return false;
}

// Watches a GObject: the pointer is cleared when it is finalised.
struct Watched {
    explicit Watched(WebKitWebView* view) : view(view) { g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&this->view)); }
    ~Watched() {
        if (view) g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
    }
    WebKitWebView* view;
};

TEST_F(KeptIdentitiesTest, AKeptIdentityComesBackAsItWasWithoutARequest) {
    model->keptIdentities().setCount(2);
    window = openWindow();
    switchTo(ids[0]);
    js(std::string("document.getElementById('address').value = '") + kTypedText + "'; window.scrollTo(0, 1200); ''");
    Watched first(shownWebView());

    switchTo(ids[1]);
    ASSERT_EQ(formRequests(), 2u);
    // Kept alive, silent, and out of the commands' reach.
    ASSERT_NE(views().kept(ids[0]), nullptr);
    EXPECT_TRUE(webkit_web_view_get_is_muted(first.view));
    EXPECT_FALSE(webkit_web_view_get_is_muted(shownWebView()));
    model->bindings().command.send(NavCommand{nav::LoadURL{site.url("/elsewhere")}});
    ASSERT_TRUE(waitUntil([&] { return !model->bindings().isLoading.get() && model->bindings().urlText.get() == site.url("/elsewhere"); }));
    EXPECT_EQ(std::string(webkit_web_view_get_uri(first.view)), pageOf(ids[0]));

    // Back: the same web view at once, the same page, scroll position and typed text.
    probe::select(store, ids[0]);
    ASSERT_EQ(window->content().browserView()->webView(), first.view);
    EXPECT_EQ(model->bindings().urlText.get(), pageOf(ids[0]));
    EXPECT_FALSE(model->bindings().isLoading.get());
    EXPECT_FALSE(webkit_web_view_get_is_muted(first.view));
    EXPECT_NE(views().kept(ids[1]), nullptr);
    EXPECT_EQ(js("document.getElementById('address').value"), kTypedText);
    EXPECT_EQ(js("String(window.scrollY)"), "1200");
    ASSERT_TRUE(probe::waitForFrames(*window));
    EXPECT_EQ(formRequests(), 2u);
    // Commands reach it again.
    model->reload();
    ASSERT_TRUE(waitUntil([&] { return formRequests() == 3u; }));

    // Settings: the stepper, what each kept identity costs as measured now, the rendering line.
    model->setShowSettings(true);
    SheetWindow* settings = window->sheet(Sheet::settings);
    ASSERT_NE(settings, nullptr);
    auto* rows = findWidget<KeptIdentitiesRows>(*settings);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->stepper().get_value_as_int(), 2);
    // Measured on the two web processes running now: a plausible size, not a fixed figure.
    const std::string cost = rows->cost().get_text().raw();
    std::smatch mib;
    ASSERT_TRUE(std::regex_match(cost, mib, std::regex("每个保留的身份约占 ([0-9]+) MB 内存"))) << cost;
    EXPECT_GT(std::stoi(mib[1]), 5) << cost;
    EXPECT_LT(std::stoi(mib[1]), 2000) << cost;
    EXPECT_TRUE(hasLabel(*settings, renderingLine(renderingIsSoftware())));
    rows->stepper().set_value(0);
    EXPECT_EQ(model->keptIdentities().count(), 0);
    EXPECT_EQ(views().keptCount(), 0u);
}

TEST_F(KeptIdentitiesTest, KeptViewsGoWhenMemoryRunsLowAndWhenTheyWouldBeStale) {
    model->keptIdentities().setCount(2);
    window = openWindow();
    switchTo(ids[0]);
    const Uuid kept = ids[0], other = ids[1];
    struct Trigger {
        const char* what;
        std::function<void()> apply;
    };
    const Trigger triggers[] = {
        {"low memory", [&] {
             // GLib cannot be made to feel memory pressure here: its monitor's own signal stands in.
             ASSERT_NE(views().lowMemoryWatch(), nullptr);
             g_signal_emit_by_name(views().lowMemoryWatch()->monitor(), "low-memory-warning",
                                   G_MEMORY_MONITOR_WARNING_LEVEL_LOW);
         }},
        {"website data cleared", [&] { model->clearWebsiteData(kept); }},
        {"user agent changed", [&] { probe::setUserAgent(store, kept, "Mozilla/5.0 (Kivo test)"); }},
        {"network route changed", [&] { engine->discardKeptViews(kept); }},
        {"every kept view", [&] { engine->discardAllKeptViews(); }},
        {"nothing kept any more", [&] { model->keptIdentities().setCount(0); }},
        {"identity deleted", [&] { probe::remove(store, kept); }},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.what);
        model->keptIdentities().setCount(2);
        if (window->content().browserView()->identity() != kept) switchTo(kept);
        Watched keptView(shownWebView());
        switchTo(other);
        ASSERT_NE(views().kept(kept), nullptr);
        const std::size_t requests = formRequests();

        trigger.apply();
        EXPECT_EQ(views().kept(kept), nullptr);
        EXPECT_TRUE(waitUntil([&] { return keptView.view == nullptr; }));  // the web view and its page are gone
        EXPECT_EQ(window->content().browserView()->identity(), other);  // the page on screen stays
        if (std::string(trigger.what) == "identity deleted") break;
        // Shown again, it is built anew and asks the site again.
        switchTo(kept);
        EXPECT_EQ(formRequests(), requests + 1);
    }
}

TEST_F(KeptIdentitiesTest, WithNothingKeptEverySwitchBuildsTheOneViewAnew) {
    window = openWindow();  // the default: 0
    switchTo(ids[0]);
    js(std::string("document.getElementById('address').value = '") + kTypedText + "'; ''");
    Watched first(shownWebView());
    switchTo(ids[1]);
    EXPECT_TRUE(waitUntil([&] { return first.view == nullptr; }));  // one web view at a time
    EXPECT_EQ(views().keptCount(), 0u);
    EXPECT_EQ(views().lowMemoryWatch(), nullptr);
    switchTo(ids[0]);
    EXPECT_EQ(formRequests(), 3u);
    EXPECT_EQ(js("document.getElementById('address').value"), "");
}

}  // namespace
}  // namespace kivo
