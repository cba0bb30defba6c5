// The page's context menu in a real web view, opened with the display's real right button
// (XTEST): the menu WebKit shows holds our Chinese items, and they act.
#include <gtest/gtest.h>

#include <gdkmm/clipboard.h>
#include <giomm/asyncresult.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../ui/fab_pointer.h"
#include "browser/browser_view.h"
#include "model/paths.h"
#include "model/ua_pool.h"
#include "web_test_support.h"

namespace kivo {
namespace {

using test::TestSite;
using test::waitUntil;

// The visible popover menu under `widget`, if any.
GtkPopoverMenu* shownMenu(GtkWidget* widget) {
    // Searches depth-first, checking each child before descending into it, so the first visible
    // popover menu in sibling order wins; a hidden popover menu is not returned, but its own
    // children are still searched.
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        if (GTK_IS_POPOVER_MENU(child) && gtk_widget_get_visible(child)) return GTK_POPOVER_MENU(child);
        if (GtkPopoverMenu* found = shownMenu(child)) return found;
    }
    return nullptr;
}

// One item as read back from the GMenuModel: its label, its action name (empty when the item has
// none) and its target, enough to activate it later as a click would.
struct MenuEntry {
    std::string label;
    std::string action;
    std::shared_ptr<GVariant> target;  // none for items without a parameter
};

// Every labelled item of the menu model, sections and submenus flattened, in order.
void collect(GMenuModel* model, std::vector<MenuEntry>& out) {
    // Only items with a label are recorded, but the section and submenu links of every item are
    // followed, so items inside an unlabelled section still appear.
    for (int i = 0; i < g_menu_model_get_n_items(model); ++i) {
        char* label = nullptr;
        // The "s" format hands back a newly allocated copy, and `label` stays nullptr when the
        // attribute is absent; the g_free at the end of the loop body covers both cases, since
        // g_free ignores nullptr.
        if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_LABEL, "s", &label)) {
            MenuEntry entry{label, "", {}};
            char* action = nullptr;
            if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_ACTION, "s", &action)) entry.action = action;
            g_free(action);
            // The returned GVariant is a new reference; the shared_ptr takes it over and unrefs it
            // when the last copy of the entry is gone.
            if (GVariant* target = g_menu_model_get_item_attribute_value(model, i, G_MENU_ATTRIBUTE_TARGET, nullptr))
                entry.target.reset(target, g_variant_unref);
            out.push_back(std::move(entry));
        }
        g_free(label);
        // Linked models are walked right after their item, so nested items keep their place in the
        // flat order; each link is a new reference and is released after the recursion.
        for (const char* link : {G_MENU_LINK_SECTION, G_MENU_LINK_SUBMENU}) {
            if (GMenuModel* inner = g_menu_model_get_item_link(model, i, link)) {
                collect(inner, out);
                g_object_unref(inner);
            }
        }
    }
}

// The constructor creates the engine and presents a 390×700 window before any view exists. The
// destructor takes the view's widget out of the window, drops the view and destroys the window in
// that order, then drains the main loop so pending callbacks run before the next test.
class PageMenuViewTest : public ::testing::Test {
protected:
    PageMenuViewTest() {
        engine = std::make_unique<WebEngine>(AppPaths::fromEnvironment());
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 390, 700);
        gtk_window_present(window);
    }
    ~PageMenuViewTest() override {
        gtk_window_set_child(window, nullptr);
        view.reset();
        gtk_window_destroy(window);
        test::drainMainLoop();
    }
    void SetUp() override {
        // SetUp runs after the constructor, so the window has already been presented when a test
        // is skipped.
        if (!test::pointerAvailable()) GTEST_SKIP() << "needs an X display with XTEST";
    }

    void show(const std::string& url) {
        BrowserProfile p = BrowserProfile::make(1, url, std::nullopt, "");
        p.userAgent = UAPool::all[9];  // a desktop agent: no touch presentation
        view = std::make_unique<BrowserView>(p, bindings, [](const std::string&) {}, *engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
        // Waits until loading has ended and the bindings report exactly this URL; an ASSERT in a
        // helper returns only from the helper, so the test body goes on after a failure here.
        ASSERT_TRUE(waitUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; }));
    }

    // Right-clicks the page element and returns the menu shown for it.
    std::vector<MenuEntry> rightClick(const std::string& elementID) {
        GtkWidget* web = GTK_WIDGET(view->webView());
        const auto where = test::evaluate(view->webView(),
            // The middle of the element's text where it has some, else of its box.
            "(() => { const e = document.getElementById('" + elementID + "'); const range = document.createRange();"
            "range.selectNodeContents(e); const t = range.getBoundingClientRect();"
            "const r = t.width > 0 ? t : e.getBoundingClientRect();"
            "return Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2); })()");
        // Each failure on the way returns an empty list, which the label expectations in the test
        // then report as a mismatch.
        if (!where) return {};
        // The script returns "x,y" in viewport pixels, split at the first comma: "195,60" gives x
        // 195 and y 60.
        const double x = std::stod(where->substr(0, where->find(',')));
        const double y = std::stod(where->substr(where->find(',') + 1));
        // The pointer is placed first and the loop drained so the motion is processed before the
        // press, and WebKit's hit test lands on the element.
        if (!test::movePointer(web, x, y)) return {};
        test::drainMainLoop();
        // Button 3 is the right button: a press, then a release.
        test::pressButton(true, 3);
        test::pressButton(false, 3);
        // The menu shows up asynchronously, so poll for a visible popover menu under the web view;
        // it is kept in `menu` so that `choose` can act on it and close it.
        if (!waitUntil([&] { return shownMenu(web) != nullptr; })) return {};
        menu = shownMenu(web);
        std::vector<MenuEntry> entries;
        // Labels are read from the menu model rather than from the popover's widgets.
        collect(gtk_popover_menu_get_menu_model(menu), entries);
        return entries;
    }
    // Drags the left button across the element's text, from just before it to just after.
    bool dragAcross(const std::string& elementID) {
        GtkWidget* web = GTK_WIDGET(view->webView());
        const auto where = test::evaluate(view->webView(),
            "(() => { const range = document.createRange(); range.selectNodeContents(document.getElementById('" +
            elementID + "')); const r = range.getBoundingClientRect();"
            "return [r.left - 2, r.right + 2, r.top + r.height / 2].map(Math.round).join(','); })()");
        // The script returns three rounded numbers, "left-2,right+2,middle y", so the drag starts
        // and ends just outside the text.
        if (!where) return false;
        double left = 0, right = 0, y = 0;
        // All three numbers must parse, or there is nothing to drag across.
        if (std::sscanf(where->c_str(), "%lf,%lf,%lf", &left, &right, &y) != 3) return false;
        if (!test::movePointer(web, left, y)) return false;
        test::drainMainLoop();
        test::pressButton(true);
        // The pointer moves in 20-pixel steps while the button is held, so WebKit sees a run of
        // motion events; the last step can stop short of the end (left 18, right 302 ends at 298),
        // so one more move goes to `right`.
        for (double x = left; x <= right; x += 20) {
            test::movePointer(web, x, y);
            test::drainMainLoop();
        }
        test::movePointer(web, right, y);
        test::drainMainLoop();
        test::pressButton(false);
        // The drag counts as done only once the page reports a non-empty selection.
        return waitUntil([&] { return test::evaluate(view->webView(), "getSelection().toString()").value_or("") != ""; });
    }
    static std::vector<std::string> labels(const std::vector<MenuEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.label);
        return out;
    }
    // Chooses the item as a click on it does, and lets the menu go.
    void choose(const std::vector<MenuEntry>& entries, const std::string& label) {
        // Every entry with the matching label is activated on the menu widget, where GTK looks up
        // the action on the widget and its ancestors; a null target suits actions without a
        // parameter.
        for (const auto& e : entries)
            if (e.label == label) gtk_widget_activate_action_variant(GTK_WIDGET(menu), e.action.c_str(), e.target.get());
        // The menu is closed whether or not a label matched, and the wait for it to disappear has
        // its result ignored.
        gtk_popover_popdown(GTK_POPOVER(menu));
        waitUntil([&] { return !shownMenu(GTK_WIDGET(view->webView())); });
    }
    std::optional<std::string> clipboardText() {
        std::optional<std::string> text;
        bool read = false;
        auto clipboard = view->kivoWebView()->get_clipboard();
        // The read is asynchronous: the callback stores the text, or leaves nullopt when the read
        // fails, then sets `read`, which the wait below polls.
        clipboard->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
            try {
                text = clipboard->read_text_finish(result);
            } catch (const Glib::Error&) {
            }
            read = true;
        });
        waitUntil([&] { return read; });
        return text;
    }

    // Declared first, so it is destroyed after every other member.
    test::TemporaryHome home;
    TestSite site;
    std::unique_ptr<WebEngine> engine;
    GtkWindow* window = nullptr;
    BrowserBindings bindings;
    std::unique_ptr<BrowserView> view;
    // The menu found by the last `rightClick`; the fixture does not own it.
    GtkPopoverMenu* menu = nullptr;
};

// Three right-clicks on one page: on the link, on the selected paragraph text, and on the empty
// block below them, each with its own expected items.
TEST_F(PageMenuViewTest, RightButtonShowsOurChineseItemsAndTheyAct) {
    site.route("/page", [](const test::SiteRequest&) {
        return TestSite::Response{
            "<!doctype html><meta charset=utf-8><body style='margin:0;font-size:32px'>"
            "<a id=link href='https://shop.example/item?id=7' style='display:block;height:120px'>商品链接</a>"
            "<p id=text style='line-height:120px;margin:0'>\n  收货地址 上海市  \n</p>"
            "<div id=blank style='height:200px'></div></body>", {}};
    });
    show(site.url("/page"));

    auto entries = rightClick("link");
    EXPECT_EQ(labels(entries), std::vector<std::string>{"拷贝链接"});
    choose(entries, "拷贝链接");
    // The copy-link item puts the link's href on the clipboard.
    EXPECT_EQ(clipboardText(), "https://shop.example/item?id=7");

    // The user selects the text with the left button, then presses the right one on it.
    ASSERT_TRUE(dragAcross("text"));
    // Right-clicked after the drag, so the menu is the one for selected text.
    entries = rightClick("text");
    EXPECT_EQ(labels(entries), (std::vector<std::string>{"拷贝", "全选"}));
    choose(entries, "拷贝");
    // Polled, since the copied text can reach the clipboard after `choose` returns; the expected
    // text has none of the newline and spaces around it in the markup.
    EXPECT_TRUE(waitUntil([&] { return clipboardText() == "收货地址 上海市"; }));

    // Clears the selection so the blank area gets the page's own menu; the trailing '' gives the
    // script a string result.
    test::evaluate(view->webView(), "getSelection().removeAllRanges(); ''");
    entries = rightClick("blank");
    EXPECT_EQ(labels(entries), std::vector<std::string>{"刷新"});
}

}  // namespace
}  // namespace kivo
