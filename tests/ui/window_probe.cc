#include "window_probe.h"

#include <adwaita.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "../browser/web_test_support.h"
#include "model/profile_store.h"

namespace kivo::probe {

void StoreDeleter::operator()(ProfileStore* store) const { delete store; }

StoreHandle makeStore(DefaultsStore& defaults, WebsiteDataRemover& remover) {
    return StoreHandle(new ProfileStore(defaults, remover));
}

void setHome(const StoreHandle& store, const std::string& url) { store->setHomeURL(url); }

void addIdentities(const StoreHandle& store, int count) { store->addProfiles(count, std::nullopt, "", ""); }

std::vector<Uuid> identityIDs(const StoreHandle& store) {
    std::vector<Uuid> ids;
    for (const auto& p : store->profiles()) ids.push_back(p.id);
    return ids;
}

void select(const StoreHandle& store, const Uuid& id) { store->setSelectedID(id); }

Uuid selected(const StoreHandle& store) { return store->selectedID().value_or(Uuid()); }

std::string lastURL(const StoreHandle& store, const Uuid& id) {
    const BrowserProfile* p = store->profile(id);
    return p && p->lastURL ? *p->lastURL : "";
}

bool wasTouched(const StoreHandle& store, const Uuid& id) {
    const BrowserProfile* p = store->profile(id);
    return p && p->lastUsedAt.has_value();
}

bool waitForFrames(Gtk::Window& window) {
    if (!test::waitUntil([&] { return window.get_mapped() && window.get_width() > 0; })) return false;
    int frames = 0;
    const guint tick = gtk_widget_add_tick_callback(
        GTK_WIDGET(window.gobj()),
        +[](GtkWidget*, GdkFrameClock*, gpointer counter) -> gboolean {
            ++*static_cast<int*>(counter);
            return G_SOURCE_CONTINUE;
        },
        &frames, nullptr);
    gtk_widget_queue_draw(GTK_WIDGET(window.gobj()));
    const bool drawn = test::waitUntil([&] { return frames >= 2; });
    gtk_widget_remove_tick_callback(GTK_WIDGET(window.gobj()), tick);
    return drawn;
}

void saveScreenshot(Gtk::Window& window, const std::string& name) {
    GtkWidget* widget = GTK_WIDGET(window.gobj());
    const int width = gtk_widget_get_width(widget);
    const int height = gtk_widget_get_height(widget);
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GskRenderNode* node = nullptr;
    // A busy machine may not have drawn the window yet: give it a few more frames.
    for (int attempt = 0; attempt < 5 && !node; ++attempt) {
        if (attempt > 0) waitForFrames(window);
        GtkSnapshot* snapshot = gtk_snapshot_new();
        gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
        node = gtk_snapshot_free_to_node(snapshot);
    }
    if (!node) g_object_unref(paintable);
    ASSERT_NE(node, nullptr) << name;
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(widget));
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width), static_cast<float>(height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
    const std::filesystem::path dir = KIVO_TEST_ARTIFACTS;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(gdk_texture_save_to_png(texture, (dir / name).c_str())) << name;
    g_object_unref(texture);
    gsk_render_node_unref(node);
    g_object_unref(paintable);
}

namespace {

std::vector<AdwMessageDialog*> dialogs() {
    std::vector<AdwMessageDialog*> found;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* object = static_cast<GObject*>(g_list_model_get_item(toplevels, i));
        if (ADW_IS_MESSAGE_DIALOG(object) && gtk_widget_get_visible(GTK_WIDGET(object)))
            found.push_back(ADW_MESSAGE_DIALOG(object));
        g_object_unref(object);
    }
    return found;
}

}  // namespace

int visibleDialogCount() { return static_cast<int>(dialogs().size()); }

std::vector<std::string> visibleDialogBodies() {
    std::vector<std::string> bodies;
    for (auto* dialog : dialogs()) {
        const char* body = adw_message_dialog_get_body(dialog);
        bodies.emplace_back(body ? body : "");
    }
    return bodies;
}

void answerDialogs() {
    for (auto* dialog : dialogs()) adw_message_dialog_response(dialog, adw_message_dialog_get_close_response(dialog));
}

}  // namespace kivo::probe
