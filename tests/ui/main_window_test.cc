// The real window on a temporary store, with real web views against a local site: switching
// identity through the list, batch creation, and screenshots of the screens as artifacts.
#include <gtest/gtest.h>

#include <gtkmm/icontheme.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <filesystem>

#include "../browser/web_test_support.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/identity_list_sheet.h"
#include "ui/main_window.h"
#include "ui/settings_sheet.h"
#include "ui/shortcuts_sheet.h"
#include "ui/symbol_icons.h"
#include "ui/version_text.h"
#include "ui/widget_support.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::waitUntil;

class MainWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        site.route("/", [](const test::SiteRequest&) {
            return test::TestSite::Response{"<html><body style='background:#dbeafe'><h1>店铺首页</h1></body></html>", {}};
        });
        WindowTest::SetUp();
    }

    test::TestSite site;
};

TEST_F(MainWindowTest, SwitchesIdentityThroughTheListAndBatchCreates) {
    const std::string homePage = site.url("/");
    probe::setHome(store, homePage);
    probe::addIdentities(store, 2);
    const auto ids = probe::identityIDs(store);
    ASSERT_GE(ids.size(), 3u);
    probe::select(store, ids[0]);

    window = openWindow();
    BrowserView* first = window->content().browserView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->identity(), ids[0]);
    // The page loads and is remembered as the identity's last page.
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, ids[0]) == homePage; }));
    EXPECT_EQ(model->hostText(), "127.0.0.1");
    probe::saveScreenshot(*window, "main_screen.png");

    WebKitWebView* oldWebView = first->webView();
    g_object_add_weak_pointer(G_OBJECT(oldWebView), reinterpret_cast<gpointer*>(&oldWebView));

    model->setShowIdentities(true);
    IdentityListSheet* list = window->identityList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(probe::waitForFrames(*list));
    probe::saveScreenshot(*list, "identity_list.png");

    // A tap on the second identity's row switches the browser to it.
    const auto& entries = list->entries();
    guint position = 0;
    while (position < entries.size() &&
           !(entries[position].kind == ListEntry::Kind::row && entries[position].id == ids[1]))
        ++position;
    ASSERT_LT(position, entries.size());
    g_signal_emit_by_name(list->listView().gobj(), "activate", position);

    EXPECT_EQ(probe::selected(store), ids[1]);
    EXPECT_TRUE(probe::wasTouched(store, ids[1]));
    EXPECT_FALSE(model->sheets().isOpen(Sheet::identities));
    ASSERT_NE(window->content().browserView(), nullptr);
    EXPECT_EQ(window->content().browserView()->identity(), ids[1]);
    ASSERT_TRUE(waitUntil([&] { return oldWebView == nullptr; }));  // the old identity's view is gone
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, ids[1]) == homePage; }));

    // Batch creation of 200 from the list opens the first new identity and closes the list.
    model->setShowIdentities(true);
    model->openBatchCreate();
    ASSERT_NE(window->sheet(Sheet::batchCreate), nullptr);
    model->setBatchCount(250);
    EXPECT_EQ(model->state().batchCount, 200);
    model->setBatchPrefix("客户A");
    model->createBatch();
    const auto after = probe::identityIDs(store);
    ASSERT_EQ(after.size(), ids.size() + 200);
    EXPECT_EQ(probe::selected(store), after[ids.size()]);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::identities));
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::batchCreate) == nullptr && window->identityList() == nullptr; }));
    ASSERT_NE(window->content().browserView(), nullptr);
    EXPECT_EQ(window->content().browserView()->identity(), after[ids.size()]);

    // The list kept hidden since it closed opens again with the identities made meanwhile.
    model->setShowIdentities(true);
    ASSERT_EQ(window->identityList(), list);
    std::size_t rows = 0;
    for (const auto& entry : list->entries()) rows += entry.kind == ListEntry::Kind::row;
    EXPECT_GE(rows, after.size());
    ASSERT_TRUE(probe::waitForFrames(*window->identityList()));
    probe::saveScreenshot(*window->identityList(), "identity_list_after_batch.png");
}

TEST_F(MainWindowTest, ANewResultMessageShowsTheAlertUntilAnswered) {
    window = openWindow();
    for (int time = 0; time < 2; ++time) {  // the same answer twice: shown twice
        model->bindings().addressResult.emit("当前身份未登录，请先在页面里登录后再试");
        EXPECT_TRUE(model->state().showAddressResult);
        ASSERT_TRUE(waitUntil([] { return probe::visibleDialogCount() == 1; }));
        probe::answerDialogs();
        ASSERT_TRUE(waitUntil([&] { return !model->state().showAddressResult; }));
        ASSERT_TRUE(waitUntil([] { return probe::visibleDialogCount() == 0; })) << probe::visibleDialogCount();
    }
}

// Typing into a field that writes through on every keystroke: one change per key, so the
// model's echo never resets the text under the cursor.
int typeInto(Gtk::Entry& entry, const std::string& text) {
    int changes = 0;
    auto counting = entry.signal_changed().connect([&] { ++changes; });
    int position = entry.get_text_length();
    for (gunichar c : Glib::ustring(text)) entry.insert_text(Glib::ustring(1, c), -1, position);
    counting.disconnect();
    return changes;
}

void tap(Gtk::Button& button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

TEST_F(MainWindowTest, ShortcutsAndSettingsSheetsOpenShortcutsAndEditTheSharedHome) {
    const std::string homePage = site.url("/");
    probe::setHome(store, homePage);
    const Uuid current = probe::identityIDs(store).front();
    probe::select(store, current);
    window = openWindow();
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, current) == homePage; }));

    model->setShowShortcuts(true);
    auto* shortcuts = dynamic_cast<ShortcutsSheet*>(window->sheet(Sheet::shortcuts));
    ASSERT_NE(shortcuts, nullptr);
    const auto& builtIns = WebShortcut::defaults();
    ASSERT_EQ(shortcuts->cellCount(), builtIns.size());
    // Every symbol the screens can ask for, and each stored built-in's, draws a themed icon.
    auto icons = Gtk::IconTheme::get_for_display(shortcuts->get_display());
    const auto known = knownSymbols();
    for (std::string_view symbol : known) EXPECT_TRUE(icons->has_icon(iconForSymbol(symbol))) << symbol;
    for (const auto& s : builtIns) EXPECT_NE(std::find(known.begin(), known.end(), s.symbol), known.end()) << s.symbol;
    EXPECT_EQ(shortcuts->urlEntry(0).get_text().raw(), homePage);  // the home shortcut shows the shared home
    EXPECT_FALSE(shortcuts->forwardButton().get_sensitive());

    const std::string cartPage = site.url("/cart");
    Gtk::Entry& cart = shortcuts->urlEntry(1);
    EXPECT_EQ(typeInto(cart, cartPage), static_cast<int>(Glib::ustring(cartPage).size()));
    EXPECT_EQ(cart.get_text().raw(), cartPage);
    EXPECT_EQ(model->bindingForShortcutURL(builtIns[1]).get(), cartPage);
    tap(shortcuts->useCurrentPageButton(3));  // "我的" takes the page in the address bar
    EXPECT_EQ(shortcuts->urlEntry(3).get_text().raw(), homePage);
    ASSERT_TRUE(probe::waitForFrames(*shortcuts));
    probe::saveScreenshot(*shortcuts, "shortcuts.png");

    // A tap on the cart tile closes the sheet and opens the page in the current identity.
    tap(shortcuts->tile(1));
    EXPECT_FALSE(model->sheets().isOpen(Sheet::shortcuts));
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::shortcuts) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, current) == cartPage; }));

    // Back from the sheet gives the page forward history, which enables "前进".
    model->setShowShortcuts(true);
    model->shortcutsBack();
    ASSERT_TRUE(waitUntil([&] { return model->bindings().canGoForward.get(); }));
    model->setShowShortcuts(true);
    ASSERT_NE(window->sheet(Sheet::shortcuts), nullptr);
    EXPECT_TRUE(dynamic_cast<ShortcutsSheet*>(window->sheet(Sheet::shortcuts))->forwardButton().get_sensitive());

    model->openSettingsFromShortcuts();
    auto* settings = dynamic_cast<SettingsSheet*>(window->sheet(Sheet::settings));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->versionLabel().get_text().raw(), versionText());
    EXPECT_TRUE(settings->fabSwitch().get_active());
    EXPECT_TRUE(settings->userAgentShown());
    EXPECT_EQ(settings->userAgentLabel().get_text().raw(), model->selectedProfile()->userAgent);
    // The settings' home field is the home shortcut's field: one more key changes both, and
    // sends every identity back to the home page.
    Gtk::Entry& home = settings->homeEntry();
    EXPECT_EQ(home.get_text().raw(), homePage);
    EXPECT_EQ(typeInto(home, "#top"), 4);
    EXPECT_EQ(model->bindingForShortcutURL(builtIns[0]).get(), homePage + "#top");
    EXPECT_EQ(probe::lastURL(store, current), "");
    home.set_text(homePage);
    ASSERT_TRUE(probe::waitForFrames(*settings));
    probe::saveScreenshot(*settings, "settings.png");

    settings->fabSwitch().set_active(false);
    EXPECT_FALSE(model->state().fabEnabled);
    settings->fabSwitch().set_active(true);
}

}  // namespace
}  // namespace kivo
