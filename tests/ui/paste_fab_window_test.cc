// The floating paste button in the real window, with a real web view on a fake shop's
// add-address page on 127.0.0.1: the display's clipboard text is previewed and pasted into
// the page's smart-fill box.
#include <gtest/gtest.h>

#include <gtkmm/overlay.h>

#include "../browser/fake_shop.h"
#include "../browser/web_test_support.h"
#include "fab_pointer.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/fab_position.h"
#include "ui/main_window.h"
#include "ui/paste_preview_sheet.h"
#include "ui/widget_support.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::waitUntil;

constexpr auto kPatience = test::kWindowPatience;

constexpr const char* kAddAddressPage = R"(<!doctype html><meta charset=utf-8>
<body style="background:#fff7ed"><h3>新增收货地址</h3>
<input id="name" type="text" placeholder="姓名">
<textarea id="smart" placeholder="粘贴或输入整段地址信息，自动识别"></textarea>
</body>)";

class PasteFabWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        shop.pageHtml = kAddAddressPage;
        WindowTest::SetUp();
    }

    // The window on the shop's add-address page.
    void openOnShopPage() {
        const std::string page = shop.url("/page.html");
        probe::setHome(store, page);
        const auto ids = probe::identityIDs(store);
        ASSERT_FALSE(ids.empty());
        probe::select(store, ids[0]);
        window = std::make_unique<MainWindow>(*model, *engine);
        window->present();
        ASSERT_TRUE(probe::waitForFrames(*window));
        ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, ids[0]) == page; }, kPatience));
    }

    static GdkClipboard* displayClipboard() { return gdk_display_get_clipboard(gdk_display_get_default()); }

    test::FakeShop shop;
};

TEST_F(PasteFabWindowTest, TheButtonsPreviewPastesTheClipboardIntoTheSmartFillBox) {
    openOnShopPage();
    PasteFab& fab = window->content().pasteFab();
    ASSERT_TRUE(fab.get_visible());
    ASSERT_TRUE(waitUntil([&] { return fab.get_mapped(); }));
    // Untouched, it rests 14 points in from the web area's bottom-trailing corner.
    auto* overlay = dynamic_cast<Gtk::Overlay*>(fab.get_parent());
    ASSERT_NE(overlay, nullptr);
    graphene_rect_t bounds;
    ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(fab.gobj()), GTK_WIDGET(overlay->gobj()), &bounds));
    EXPECT_FLOAT_EQ(bounds.origin.x + bounds.size.width, static_cast<float>(overlay->get_width() - kFabPadding));
    EXPECT_FLOAT_EQ(bounds.origin.y + bounds.size.height, static_cast<float>(overlay->get_height() - kFabPadding));
    probe::saveScreenshot(*window, "paste-fab.png");

    const std::string text = "收货人：张三\n手机号：13812345678\n广东省深圳市南山区科技园南路18号 \"甲\"";
    gdk_clipboard_set_text(displayClipboard(), text.c_str());
    // What the button's gesture does when a press lifts where it began.
    model->endFabDrag(0, 0, window->get_width(), window->get_height());
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::pastePreview) != nullptr; }, kPatience));
    auto* preview = dynamic_cast<PastePreviewSheet*>(window->sheet(Sheet::pastePreview));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(std::string(preview->text().get_text()), text);
    EXPECT_EQ(std::string(preview->summary().get_text()), pasteParsedSummary(text));
    EXPECT_EQ(std::string(preview->summary().get_text()).rfind("识别到：张三 13812345678 ", 0), 0u);
    ASSERT_TRUE(probe::waitForFrames(*preview));
    probe::saveScreenshot(*preview, "paste-preview.png");

    // Copying something else while the preview is open changes nothing.
    gdk_clipboard_set_text(displayClipboard(), "后来复制的");
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(preview->pasteButton().gobj())));
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::pastePreview) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return probe::visibleDialogCount() == 1; }, kPatience));
    EXPECT_EQ(model->state().resultMessage, "已粘贴到输入框，等它自动识别下方字段");
    BrowserView* browser = window->content().browserView();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(test::evaluate(browser->webView(), "document.getElementById('smart').value"), text);
    EXPECT_EQ(test::evaluate(browser->webView(), "document.activeElement.id"), "smart");
    probe::answerDialogs();
    ASSERT_TRUE(waitUntil([&] { return !model->state().showAddressResult; }));

    // Switched off, the button leaves the page at once.
    model->setFabEnabled(false);
    EXPECT_FALSE(fab.get_visible());
    EXPECT_FALSE(defaults->boolean(fabkeys::enabled, true));
}

TEST_F(PasteFabWindowTest, ThePointerTapsTheButtonAndDragsItToANewPlace) {
    openOnShopPage();
    if (!test::pointerAvailable()) GTEST_SKIP() << "the display has no XTEST extension";
    PasteFab& fab = window->content().pasteFab();
    ASSERT_TRUE(waitUntil([&] { return fab.get_mapped(); }));
    // The pointer is placed in the overlay's points, as the button moves under it.
    GtkWidget* overlay = GTK_WIDGET(fab.get_parent()->gobj());
    auto bounds = [&] {
        graphene_rect_t r;
        EXPECT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(fab.gobj()), overlay, &r));
        return r;
    };
    const graphene_rect_t start = bounds();
    const double x0 = start.origin.x + start.size.width / 2;
    const double y0 = start.origin.y + start.size.height / 2;
    auto pointTo = [&](double dx, double dy) { ASSERT_TRUE(test::movePointer(overlay, x0 + dx, y0 + dy)); };

    // A press that wanders 5 points before it lifts is a tap.
    gdk_clipboard_set_text(displayClipboard(), "张三 13812345678");
    pointTo(0, 0);
    test::pressButton(true);
    pointTo(5, -5);
    ASSERT_TRUE(waitUntil([&] { return fab.dragX() == 5 && fab.dragY() == -5; }));
    test::pressButton(false);
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::pastePreview) != nullptr; }, kPatience));
    EXPECT_EQ(model->state().pastePreviewText, "张三 13812345678");
    EXPECT_FALSE(defaults->contains(fabkeys::x));
    model->setShowPastePreview(false);
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::pastePreview) == nullptr; }));
    ASSERT_TRUE(probe::waitForFrames(*window));

    // A drag: the button follows the pointer, and where it is let go is kept.
    pointTo(0, 0);
    test::pressButton(true);
    for (int step = 1; step <= 5; ++step) {
        pointTo(-20 * step, -30 * step);
        ASSERT_TRUE(waitUntil([&] { return fab.dragX() == -20 * step && fab.dragY() == -30 * step; })) << step;
    }
    ASSERT_TRUE(probe::waitForFrames(*window));
    EXPECT_FLOAT_EQ(bounds().origin.x, start.origin.x - 100);
    EXPECT_FLOAT_EQ(bounds().origin.y, start.origin.y - 150);
    test::pressButton(false);
    ASSERT_TRUE(waitUntil([&] { return model->state().fabX == -100 && model->state().fabY == -150; }));
    EXPECT_EQ(defaults->number(fabkeys::x, 0), -100);
    EXPECT_EQ(defaults->number(fabkeys::y, 0), -150);
    EXPECT_EQ(fab.dragX(), 0);
    ASSERT_TRUE(probe::waitForFrames(*window));
    EXPECT_FLOAT_EQ(bounds().origin.x, start.origin.x - 100);
    EXPECT_FLOAT_EQ(bounds().origin.y, start.origin.y - 150);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pastePreview));

    // The settings' restore puts it back in the corner.
    model->resetFabPosition();
    ASSERT_TRUE(probe::waitForFrames(*window));
    EXPECT_FLOAT_EQ(bounds().origin.x, start.origin.x);
    EXPECT_FLOAT_EQ(bounds().origin.y, start.origin.y);
}

TEST_F(PasteFabWindowTest, AnEmptyClipboardIsReportedWithoutAPreview) {
    openOnShopPage();
    gdk_clipboard_set_content(displayClipboard(), nullptr);
    model->endFabDrag(3, -2, window->get_width(), window->get_height());
    ASSERT_TRUE(waitUntil([&] { return probe::visibleDialogCount() == 1; }, kPatience));
    EXPECT_EQ(model->state().resultMessage, kEmptyClipboardMessage);
    EXPECT_EQ(window->sheet(Sheet::pastePreview), nullptr);
    probe::answerDialogs();
    ASSERT_TRUE(waitUntil([&] { return !model->state().showAddressResult; }));
}

}  // namespace
}  // namespace kivo
