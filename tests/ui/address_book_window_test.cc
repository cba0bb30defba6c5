// The address book in the real window, with real web views and a fake shop on 127.0.0.1: an
// address text on the display's clipboard is pasted and recognised, checked in the
// confirmation sheet and submitted from the page of the identity on screen.
#include <gtest/gtest.h>


#include <nlohmann/json.hpp>

#include "../browser/fake_shop.h"
#include "../browser/web_test_support.h"
#include "model/profile_store.h"
#include "ui/address_book_sheet.h"
#include "ui/address_editor_view.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/main_window.h"
#include "ui/paste_confirm_sheet.h"
#include "ui/widget_support.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::waitUntil;

constexpr auto kPatience = test::kWindowPatience;

class AddressBookWindowTest : public test::WindowTest {
protected:
    // Loads `url` in the identity on screen through the address field and waits until the
    // identity has it as its last page.
    void open(const Uuid& identity, const std::string& url) {
        model->bindings().urlText.set(url);
        model->navigate();
        ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, identity) == url; }, kPatience)) << url;
    }

    test::FakeShop shop;
};

TEST_F(AddressBookWindowTest, APastedAddressIsConfirmedAndReachesTheShopOfTheIdentityOnScreen) {
    shop.answer.body = R"({"success":true})";
    probe::setHome(store, shop.url("/page.html"));
    probe::addIdentities(store, 1);
    const auto ids = probe::identityIDs(store);
    ASSERT_GE(ids.size(), 2u);
    const AddressEntry stored{Uuid::random(), "王五", "13700000000", "浙江省", "杭州市", "西湖区", "文三路1号", "家"};
    store->setAddresses({stored});

    // Each identity logs into the shop with its own token; the second stays on screen.
    probe::select(store, ids[0]);
    window = std::make_unique<MainWindow>(*model, *engine);
    window->present();
    ASSERT_TRUE(probe::waitForFrames(*window));
    open(ids[0], shop.url("/login?token=FIRST"));
    probe::select(store, ids[1]);
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, ids[1]) == shop.url("/page.html"); }, kPatience));
    ASSERT_EQ(window->content().browserView()->identity(), ids[1]);
    open(ids[1], shop.url("/login?token=SECOND"));
    open(ids[1], shop.url("/page.html?after=login"));

    model->setShowAddresses(true);
    auto* book = dynamic_cast<AddressBookSheet*>(window->sheet(Sheet::addresses));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(probe::waitForFrames(*book));
    probe::saveScreenshot(*book, "address-book.png");

    // A tapped row opens its editor; back drops the edits.
    Gtk::ListBoxRow* row = book->rows().get_row_at_index(0);
    ASSERT_NE(row, nullptr);
    gtk_widget_activate(GTK_WIDGET(row->gobj()));
    ASSERT_NE(book->editor(), nullptr);
    EXPECT_EQ(book->editor()->field(0).get_text().raw(), "王五");
    book->editor()->field(0).set_text("改过");
    book->pop();
    EXPECT_EQ(book->editor(), nullptr);
    EXPECT_EQ(store->addresses(), std::vector<AddressEntry>{stored});

    const std::string text = "收货人：张三\n手机号：13812345678\n广东省深圳市南山区科技园南路18号";
    gdk_clipboard_set_text(gdk_display_get_clipboard(gdk_display_get_default()), text.c_str());
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(book->pasteButton().gobj())));
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::pasteConfirm) != nullptr; }, kPatience));
    auto* confirm = dynamic_cast<PasteConfirmSheet*>(window->sheet(Sheet::pasteConfirm));
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->editor(), nullptr);
    ASSERT_EQ(store->addresses().size(), 2u);
    AddressEditorView& editor = *confirm->editor();
    const std::vector<std::string> shown = {"张三", "13812345678", "广东省", "深圳市", "南山区", "科技园南路18号", "公司"};
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(editor.field(i).get_text().raw(), shown[i]) << i;
    EXPECT_EQ(editor.field(1).get_input_purpose(), Gtk::InputPurpose::PHONE);
    EXPECT_TRUE(editor.applyButton().get_sensitive());
    // A district the national division table does not know is marked for checking.
    EXPECT_EQ(editor.regionNote(), "");
    editor.field(4).set_text("科技区");
    EXPECT_EQ(editor.regionNote(), "区：未在全国行政区划中找到，请核对");
    EXPECT_TRUE(gtk_widget_has_css_class(editor.field(4).widget(), "error"));
    editor.field(4).set_text("南山区");
    EXPECT_EQ(editor.regionNote(), "");
    editor.field(6).set_text("家");
    ASSERT_TRUE(probe::waitForFrames(*confirm));
    probe::saveScreenshot(*confirm, "paste-confirm.png");

    // An activated button shows itself pressed for a moment, then reports the click.
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(editor.applyButton().gobj())));
    ASSERT_TRUE(waitUntil([&] { return !model->sheets().isOpen(Sheet::pasteConfirm); }));
    EXPECT_FALSE(model->sheets().isOpen(Sheet::addresses));
    const AddressEntry applied = store->addresses().back();
    EXPECT_EQ(applied.contact, "张三");
    EXPECT_EQ(applied.label, "家");

    ASSERT_TRUE(waitUntil([&] { return !shop.addressRequests().empty(); }, kPatience));
    const auto& request = shop.addressRequests().front();
    EXPECT_EQ(request.headers.at("auth-token"), "SECOND");
    EXPECT_NE(request.headers.at("cookie").find("mstoken=SECOND"), std::string::npos);
    const auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["contact"], "张三");
    EXPECT_EQ(body["street"], "科技园南路18号");

    ASSERT_TRUE(waitUntil([] { return probe::visibleDialogCount() == 1; }, kPatience));
    EXPECT_EQ(probe::visibleDialogBodies(), std::vector<std::string>{"已添加收货地址并设为默认"});
    EXPECT_TRUE(waitUntil([&] { return !window->sheet(Sheet::pasteConfirm) && !window->sheet(Sheet::addresses); }));
    probe::answerDialogs();
    ASSERT_TRUE(waitUntil([&] { return !model->state().showAddressResult; }));
    EXPECT_EQ(shop.addressRequests().size(), 1u);
}

}  // namespace
}  // namespace kivo
