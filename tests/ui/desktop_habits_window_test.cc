// The desktop habits in the real window: readable menu items, the group colour picker inside
// the window, keys (Escape, Ctrl+L, F5, Alt+arrows, Ctrl+?, Ctrl+Q), titled address fields,
// the batch count field, the list's place after a batch, the capsule's width and emoji.
#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>

#include <functional>
#include <string>

#include "../browser/sent_commands.h"
#include "../browser/web_test_support.h"
#include "model/profile_store.h"
#include "ui/address_book_sheet.h"
#include "ui/address_editor_view.h"
#include "ui/batch_create_sheet.h"
#include "ui/bottom_toolbar.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/group_color_picker.h"
#include "ui/group_manager_sheet.h"
#include "ui/identity_list_sheet.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/main_window.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::waitUntil;

// How long a drawn check may wait for the frame that shows it.
constexpr std::chrono::seconds kDrawn{10};

// The first descendant label (itself included) whose text satisfies `wanted`.
Gtk::Label* findLabel(Gtk::Widget& root, const std::function<bool(const std::string&)>& wanted) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && wanted(label->get_text().raw())) return label;
    for (Gtk::Widget* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (Gtk::Label* found = findLabel(*child, wanted)) return found;
    return nullptr;
}

// A GtkLabel inside a widget of the C API with exactly this text, drawn on screen.
GtkWidget* findShownLabel(GtkWidget* root, const std::string& text) {
    if (GTK_IS_LABEL(root) && text == gtk_label_get_text(GTK_LABEL(root)) && gtk_widget_get_mapped(root) &&
        gtk_widget_get_height(root) > 0)
        return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findShownLabel(child, text)) return found;
    return nullptr;
}

int toplevelCount() { return static_cast<int>(g_list_model_get_n_items(gtk_window_get_toplevels())); }

using DesktopHabitsTest = test::WindowTest;

TEST_F(DesktopHabitsTest, EveryItemOfTheSelectionMenuCanBeRead) {
    probe::addIdentities(store, 3);
    window = openWindow();
    model->setShowIdentities(true);
    IdentityListSheet* list = window->identityList();
    ASSERT_NE(list, nullptr);
    model->enterSelectionMode();
    for (const Uuid& id : probe::identityIDs(store)) model->toggleTick(id);
    ASSERT_TRUE(probe::waitForFrames(*list));
    list->actionsMenu().popup();
    Gtk::Popover* popover = list->actionsMenu().get_popover();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(probe::waitForFrames(*popover));

    int items = 0;
    for (const std::string text : {"全选当前可见", "移到分组…", "删除所选 4"}) {
        Gtk::Label* label = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            label = findLabel(*popover, [&](const std::string& t) { return t == text; });
            return label != nullptr;
        })) << text;
        ASSERT_TRUE(probe::waitForFrames(*popover));
        ++items;
        // Readable text: at least 3:1 against the item's own background (once it is drawn).
        Gtk::Widget& item = *label->get_parent()->get_parent();
        EXPECT_TRUE(waitUntil([&] { return probe::contrastWithin(*popover, item) >= 3.0; }, kDrawn)) << text;
    }
    EXPECT_EQ(items, 3);
    // The delete item is drawn in the destructive colour, its trash icon included.
    Gtk::Label* remove = findLabel(*popover, [](const std::string& t) { return t.starts_with("删除所选"); });
    EXPECT_TRUE(waitUntil([&] { return probe::colouredPixels(*popover, *remove->get_parent()->get_parent()) > 10; },
                          kDrawn));
    Gtk::Widget* icon = remove->get_parent()->get_first_child();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(dynamic_cast<Gtk::Image*>(icon) != nullptr);
    probe::saveScreenshot(*list, "identity_list_selection.png");
    popover->popdown();
    test::drainMainLoop();
}

TEST_F(DesktopHabitsTest, TheGroupColourIsPickedInsideTheWindowInChinese) {
    store->addGroup("客户", "#3B82F6");
    const Uuid group = store->groups().front().id;
    window = openWindow();
    model->setShowIdentities(true);
    model->openGroupManager();
    auto* sheet = dynamic_cast<GroupManagerSheet*>(window->sheet(Sheet::groupManager));
    ASSERT_NE(sheet, nullptr);
    GroupColorPicker* picker = sheet->colorPicker(group);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(probe::waitForFrames(*sheet));

    const int windows = toplevelCount();
    picker->popup();
    ASSERT_TRUE(probe::waitForFrames(*picker->get_popover()));
    EXPECT_EQ(toplevelCount(), windows);  // no window of its own: it stays in the phone-sized sheet
    probe::waitForFrames(*sheet);
    probe::saveScreenshot(*sheet, "group_color_picker.png");
    for (const char* text : {"预设颜色", "自定义颜色", "使用"})
        EXPECT_NE(findLabel(*picker->get_popover(), [&](const std::string& t) { return t == text; }), nullptr) << text;

    // A preset, then a colour of one's own; text that is no colour is refused in place.
    // (An activated button shows itself pressed for a moment, then reports the click.)
    auto colour = [&] { return store->groups().front().color; };
    gtk_widget_activate(GTK_WIDGET(picker->presetButton(4).gobj()));
    ASSERT_TRUE(waitUntil([&] { return colour() == kGroupPalette[4].hex; }));
    picker->popup();
    picker->customField().set_text("蓝色");
    gtk_widget_activate(GTK_WIDGET(picker->customButton().gobj()));
    ASSERT_TRUE(waitUntil([&] { return !picker->customError().empty(); }));
    EXPECT_EQ(colour(), kGroupPalette[4].hex);
    picker->customField().set_text("#12ab9f");
    EXPECT_EQ(picker->customError(), "");
    gtk_widget_activate(GTK_WIDGET(picker->customButton().gobj()));
    ASSERT_TRUE(waitUntil([&] { return colour() == "#12AB9F"; }));
    EXPECT_FALSE(picker->get_popover()->get_visible());
}

TEST_F(DesktopHabitsTest, KeysDriveTheMainWindowAndEscapeClosesTheSheetOnTop) {
    window = openWindow();
    test::SentCommands sentCommands(model->bindings().command);
    const std::vector<NavCommand>& sent = sentCommands.list;
    auto press = [&](Gtk::Widget& w, const char* accelerator) {
        EXPECT_TRUE(probe::activateShortcut(w, accelerator)) << accelerator;
        test::drainMainLoop();
    };

    press(*window, "<Control>l");
    EXPECT_TRUE(model->state().addressEditing);
    model->submitAddress();  // leaves editing (an empty field goes nowhere)
    press(*window, "F6");
    EXPECT_TRUE(model->state().addressEditing);
    press(*window, "F5");
    press(*window, "<Control>r");
    press(*window, "<Alt>Left");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<nav::Reload>(sent[0]));
    EXPECT_TRUE(std::holds_alternative<nav::Reload>(sent[1]));
    EXPECT_TRUE(std::holds_alternative<nav::Back>(sent[2]));

    // Ctrl+? lists the keys in Chinese; Escape closes it.
    press(*window, "<Control>question");
    ASSERT_NE(window->keyboardShortcuts(), nullptr);
    ASSERT_TRUE(probe::waitForFrames(*window->keyboardShortcuts()));
    for (const KeyboardShortcut& k : kKeyboardShortcuts)
        EXPECT_NE(findLabel(*window->keyboardShortcuts(), [&](const std::string& t) { return t == k.title; }), nullptr)
            << k.title;
    probe::saveScreenshot(*window->keyboardShortcuts(), "keyboard_shortcuts.png");
    press(*window->keyboardShortcuts(), "Escape");
    ASSERT_TRUE(waitUntil([&] { return window->keyboardShortcuts() == nullptr; }));

    // Escape in the address book leaves the pushed editor first, then the book.
    store->setAddresses({AddressEntry{Uuid::random(), "王五", "13700000000", "浙江省", "杭州市", "西湖区", "文三路1号", "家"}});
    model->setShowAddresses(true);
    auto* book = dynamic_cast<AddressBookSheet*>(window->sheet(Sheet::addresses));
    ASSERT_NE(book, nullptr);
    gtk_widget_activate(GTK_WIDGET(book->rows().get_row_at_index(0)->gobj()));
    ASSERT_NE(book->editor(), nullptr);
    press(*book, "Escape");
    EXPECT_EQ(book->editor(), nullptr);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::addresses));
    press(*book, "Escape");
    ASSERT_TRUE(waitUntil([&] { return !model->sheets().isOpen(Sheet::addresses) && window->sheet(Sheet::addresses) == nullptr; }));

    // Escape closes the identity list and the sheet over it, top first.
    model->setShowIdentities(true);
    model->openBatchCreate();
    SheetWindow* batch = window->sheet(Sheet::batchCreate);
    ASSERT_NE(batch, nullptr);
    press(*batch, "Escape");
    ASSERT_TRUE(waitUntil([&] { return !model->sheets().isOpen(Sheet::batchCreate); }));
    EXPECT_TRUE(model->sheets().isOpen(Sheet::identities));
    press(*window->identityList(), "Escape");
    ASSERT_TRUE(waitUntil([&] { return !model->sheets().isOpen(Sheet::identities); }));

    // Ctrl+Q asks the window to close, which the app answers by quitting.
    bool closing = false;
    window->signal_close_request().connect(
        [&] {
            closing = true;
            return true;
        },
        false);
    press(*window, "<Control>q");
    EXPECT_TRUE(closing);
}

TEST_F(DesktopHabitsTest, FilledAddressFieldsShowTheirNames) {
    store->setAddresses({AddressEntry{Uuid::random(), "王五", "13700000000", "浙江省", "杭州市", "西湖区", "文三路1号", "家"}});
    window = openWindow();
    model->setShowAddresses(true);
    auto* book = dynamic_cast<AddressBookSheet*>(window->sheet(Sheet::addresses));
    ASSERT_NE(book, nullptr);
    gtk_widget_activate(GTK_WIDGET(book->rows().get_row_at_index(0)->gobj()));
    ASSERT_NE(book->editor(), nullptr);
    ASSERT_TRUE(probe::waitForFrames(*book));
    AddressEditorView& editor = *book->editor();
    const std::vector<std::string> titles = {"收货人", "手机号", "省", "市", "区", "详细地址", "标签"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        GtkWidget* row = editor.field(i).widget();
        EXPECT_STREQ(adw_preferences_row_get_title(ADW_PREFERENCES_ROW(row)), titles[i].c_str());
        EXPECT_NE(findShownLabel(row, titles[i]), nullptr) << titles[i] << " is not shown beside its text";
    }
    probe::saveScreenshot(*book, "address-editor.png");
}

TEST_F(DesktopHabitsTest, BatchCountKeepsItsValueAndTheListReopensAtTheTop) {
    probe::addIdentities(store, 2);
    window = openWindow();
    model->setShowIdentities(true);
    model->openBatchCreate();
    auto* batch = dynamic_cast<BatchCreateSheet*>(window->sheet(Sheet::batchCreate));
    ASSERT_NE(batch, nullptr);
    Gtk::SpinButton& count = batch->countField();
    count.set_text("40");
    count.update();
    EXPECT_EQ(model->state().batchCount, 40);
    count.set_text("abc");
    count.update();
    EXPECT_EQ(model->state().batchCount, 40);
    EXPECT_EQ(count.get_value_as_int(), 40);
    EXPECT_EQ(count.get_text().raw(), "40");

    // Created from the list's batch button at its end, which a tap makes the list's anchor;
    // the list opens again at its top.
    IdentityListSheet* list = window->identityList();
    ASSERT_NE(list, nullptr);
    const auto& entries = list->entries();
    guint button = 0;
    while (button < entries.size() &&
           !(entries[button].kind == ListEntry::Kind::button && entries[button].button == ListButton::batchCreate))
        ++button;
    ASSERT_LT(button, entries.size());
    gtk_widget_activate_action(GTK_WIDGET(list->listView().gobj()), "list.scroll-to-item", "u", button);
    model->createBatch();
    ASSERT_TRUE(waitUntil([&] { return window->identityList() == nullptr && window->sheet(Sheet::batchCreate) == nullptr; }));
    model->setShowIdentities(true);
    ASSERT_EQ(window->identityList(), list);
    ASSERT_TRUE(probe::waitForFrames(*list));
    probe::waitForFrames(*list);
    auto adjustment = list->scroller().get_vadjustment();
    EXPECT_GT(adjustment->get_upper(), adjustment->get_page_size());  // long enough to scroll
    EXPECT_EQ(adjustment->get_value(), 0.0);
}

TEST_F(DesktopHabitsTest, CapsuleWidthHostTextAndEmojiAreDrawnAsOnThePhone) {
    store->addProfiles(1, std::nullopt, "店铺😀", "");
    window = openWindow();
    BottomToolbar& toolbar = window->content().toolbar();
    for (const auto& [windowWidth, capsuleWidth] : {std::pair{390, 228}, std::pair{900, 230}}) {
        window->set_default_size(windowWidth, MainWindow::kDefaultHeight);
        ASSERT_TRUE(waitUntil([&] { return window->get_width() == windowWidth; })) << windowWidth;
        probe::waitForFrames(*window);
        EXPECT_EQ(toolbar.capsule().get_width(), capsuleWidth) << windowWidth;
    }
    const Pango::FontDescription font = toolbar.hostLabel().get_pango_context()->get_font_description();
    EXPECT_EQ(font.get_weight(), Pango::Weight::NORMAL);
    EXPECT_EQ(font.get_size(), 15 * PANGO_SCALE);

    // An emoji in an identity's name is drawn in colour, not as a box.
    model->setShowIdentities(true);
    IdentityListSheet* list = window->identityList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(probe::waitForFrames(*list));
    Gtk::Label* name = findLabel(*list, [](const std::string& t) { return t.find("😀") != std::string::npos; });
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(waitUntil([&] { return probe::colouredPixels(*list, *name) > 20; }, kDrawn));
}

}  // namespace
}  // namespace kivo
