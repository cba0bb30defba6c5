// The main window's in-app notice: a page that cannot be opened over a shown page leaves the
// address on that page and says so in a toast over the screen.
#include <gtest/gtest.h>

#include "../browser/web_test_support.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/main_window.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::waitUntil;

// The first label on screen under `widget` whose text starts with `prefix`.
GtkLabel* labelStartingWith(GtkWidget* widget, const std::string& prefix) {
    if (!gtk_widget_get_mapped(widget)) return nullptr;
    if (GTK_IS_LABEL(widget) && gtk_widget_get_height(widget) > 0 &&
        std::string(gtk_label_get_text(GTK_LABEL(widget))).rfind(prefix, 0) == 0)
        return GTK_LABEL(widget);
    for (GtkWidget* c = gtk_widget_get_first_child(widget); c; c = gtk_widget_get_next_sibling(c))
        if (GtkLabel* found = labelStartingWith(c, prefix)) return found;
    return nullptr;
}

// Where `widget` is in the window.
graphene_rect_t boundsIn(GtkWidget* widget, Gtk::Window& window) {
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(widget, GTK_WIDGET(window.gobj()), &bounds)) graphene_rect_init(&bounds, 0, 0, 0, 0);
    return bounds;
}

class NoticeWindowTest : public test::WindowTest {
protected:
    test::TestSite site;
};

TEST_F(NoticeWindowTest, APageThatCannotBeOpenedIsNamedInANotice) {
    const std::string homePage = site.url("/shop");
    probe::setHome(store, homePage);
    const auto ids = probe::identityIDs(store);
    ASSERT_FALSE(ids.empty());
    probe::select(store, ids[0]);
    window = openWindow();
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, ids[0]) == homePage; }, test::kWindowPatience));

    const std::string refused = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/";
    model->bindings().command.send(NavCommand{nav::LoadURL{refused}});
    const std::string prefix = "无法打开 127.0.0.1：";
    GtkLabel* notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = labelStartingWith(GTK_WIDGET(window->gobj()), prefix)) != nullptr; },
                          test::kWindowPatience));
    EXPECT_GT(std::string(gtk_label_get_text(notice)).size(), prefix.size()) << "the engine's reason follows";
    // Once in place, the whole notice is over the page, clear of the toolbar and its capsule.
    const float toolbarTop = boundsIn(GTK_WIDGET(window->content().toolbar().gobj()), *window).origin.y;
    EXPECT_TRUE(waitUntil([&] {
        const graphene_rect_t b = boundsIn(GTK_WIDGET(notice), *window);
        return b.size.height > 0 && b.origin.y + b.size.height <= toolbarTop;
    }, test::kWindowPatience));
    EXPECT_EQ(model->bindings().urlText.get(), homePage);
    EXPECT_FALSE(model->bindings().isLoading.get());
    EXPECT_TRUE(probe::waitForFrames(*window));
    probe::saveScreenshot(*window, "load_failure_notice.png");
}

}  // namespace
}  // namespace kivo
