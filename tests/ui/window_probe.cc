/*
 * Carries out the probe calls: thin wrappers reach the ProfileStore through StoreHandle, so
 * callers need only its forward declaration, and GTK helpers watch what is on screen.
 * waitForFrames counts frame-clock ticks; renderNow draws a native through its own renderer into a
 * texture, used both for screenshots and by partPixels, which crops that texture to a part's
 * bounds for the contrast and colour checks. activateShortcut searches the widget's shortcut
 * controllers for a matching trigger, and the dialog helpers scan the toplevels for visible
 * Adwaita message dialogs.
 */
#include "window_probe.h"

#include <adwaita.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>

#include "../browser/web_test_support.h"
#include "model/profile_store.h"

namespace kivo::probe {

// Defined here, where ProfileStore is a complete type, so delete runs its destructor; the header
// only declares it.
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

// With no selection this returns a default Uuid().
Uuid selected(const StoreHandle& store) { return store->selectedID().value_or(Uuid()); }

std::string lastURL(const StoreHandle& store, const Uuid& id) {
    const BrowserProfile* p = store->profile(id);
    // An unknown id and a profile without a last URL both give "".
    return p && p->lastURL ? *p->lastURL : "";
}

void setUserAgent(const StoreHandle& store, const Uuid& id, const std::string& userAgent) {
    // The id must exist, since profile(id) is dereferenced before the copy is changed and written
    // back.
    BrowserProfile p = *store->profile(id);
    p.userAgent = userAgent;
    store->update(p);
}

void remove(const StoreHandle& store, const Uuid& id) { store->remove({id}); }

void setLastURL(const StoreHandle& store, const Uuid& id, const std::string& url) { store->saveLastURL(id, url); }

bool wasTouched(const StoreHandle& store, const Uuid& id) {
    const BrowserProfile* p = store->profile(id);
    // A set lastUsedAt is taken as the identity having been used.
    return p && p->lastUsedAt.has_value();
}

bool waitForFrames(Gtk::Widget& window) {
    // Until the window is mapped and has width no frames come, so that is awaited first.
    if (!test::waitUntil([&] { return window.get_mapped() && window.get_width() > 0; })) return false;
    int frames = 0;
    // Counts frame-clock ticks into frames; returning G_SOURCE_CONTINUE keeps the callback
    // installed until it is removed below.
    const guint tick = gtk_widget_add_tick_callback(
        GTK_WIDGET(window.gobj()),
        +[](GtkWidget*, GdkFrameClock*, gpointer counter) -> gboolean {
            ++*static_cast<int*>(counter);
            return G_SOURCE_CONTINUE;
        },
        &frames, nullptr);
    // Queuing a draw asks for a frame even when nothing has changed, so ticks keep coming.
    gtk_widget_queue_draw(GTK_WIDGET(window.gobj()));
    const bool drawn = test::waitUntil([&] { return frames >= 2; });
    // Removed before returning, because the callback points at the local frames counter.
    gtk_widget_remove_tick_callback(GTK_WIDGET(window.gobj()), tick);
    return drawn;
}

namespace {

// What the window (or popover) shows now, drawn by its own renderer; null when it has not
// drawn anything yet.
GdkTexture* renderNow(GtkWidget* native) {
    const int width = gtk_widget_get_width(native);
    const int height = gtk_widget_get_height(native);
    // A native with no size has drawn nothing, so null is returned.
    if (width <= 0 || height <= 0) return nullptr;
    GdkPaintable* paintable = gtk_widget_paintable_new(native);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
    // The snapshot may yield no node when nothing was drawn, which leaves texture null.
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    GdkTexture* texture = nullptr;
    if (node) {
        const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width), static_cast<float>(height));
        // The native's own renderer is used so the result matches what is on screen.
        texture = gsk_renderer_render_texture(gtk_native_get_renderer(GTK_NATIVE(native)), node, &bounds);
        gsk_render_node_unref(node);
    }
    g_object_unref(paintable);
    return texture;
}

}  // namespace

void saveScreenshot(Gtk::Window& window, const std::string& name) {
    GdkTexture* texture = nullptr;
    // A busy machine may not have drawn the window yet: give it a few more frames.
    for (int attempt = 0; attempt < 5 && !texture; ++attempt) {
        if (attempt > 0) waitForFrames(window);
        texture = renderNow(GTK_WIDGET(window.gobj()));
    }
    // ASSERT returns from this function when no texture was drawn.
    ASSERT_NE(texture, nullptr) << name;
    const std::filesystem::path dir = KIVO_TEST_ARTIFACTS;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(gdk_texture_save_to_png(texture, (dir / name).c_str())) << name;
    g_object_unref(texture);
}

namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<guchar> rgba;  // straight alpha, row after row
};

// The pixels of `part` as `native` draws it.
Pixels partPixels(Gtk::Widget& native, Gtk::Widget& part) {
    Pixels out;
    GtkWidget* widget = native.gobj();
    graphene_rect_t box;
    // Bounds of part in native's coordinates; when they cannot be computed the result is an empty
    // Pixels.
    if (!gtk_widget_compute_bounds(part.gobj(), widget, &box)) return out;
    GdkTexture* texture = renderNow(widget);
    if (!texture) return out;
    const int width = gdk_texture_get_width(texture);
    const int height = gdk_texture_get_height(texture);
    std::vector<guchar> all(static_cast<std::size_t>(width) * height * 4);
    gdk_texture_download(texture, all.data(), static_cast<gsize>(width) * 4);  // premultiplied BGRA/ARGB32
    g_object_unref(texture);
    // Clipped to the texture and truncated toward zero, e.g. a box from x=-3 to 10 on a texture 8
    // wide gives x0=0 and x1=8.
    const int x0 = std::max(0, static_cast<int>(box.origin.x));
    const int y0 = std::max(0, static_cast<int>(box.origin.y));
    const int x1 = std::min(width, static_cast<int>(box.origin.x + box.size.width));
    const int y1 = std::min(height, static_cast<int>(box.origin.y + box.size.height));
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const guchar* p = &all[(static_cast<std::size_t>(y) * width + x) * 4];
            // Cairo's ARGB32 in memory on a little-endian machine: B, G, R, A.
            out.rgba.insert(out.rgba.end(), {p[2], p[1], p[0], p[3]});
        }
    return out;
}

// Relative luminance: each channel is linearised and weighted 0.2126, 0.7152 and 0.0722, so white
// gives 1 and black 0.
double luminance(const guchar* p) {
    auto channel = [](guchar c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}

}  // namespace

double contrastWithin(Gtk::Widget& native, Gtk::Widget& part) {
    const Pixels pixels = partPixels(native, part);
    // An empty part gives 1.0, the lowest ratio.
    if (pixels.rgba.empty()) return 1.0;
    std::map<std::uint32_t, int> counts;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
        ++counts[(pixels.rgba[i] << 16) | (pixels.rgba[i + 1] << 8) | pixels.rgba[i + 2]];
    std::uint32_t common = 0;
    int most = 0;
    // The most frequent colour counts as the background; a tie keeps the smaller key, since the
    // map is ordered and the comparison is strict.
    for (const auto& [colour, n] : counts)
        if (n > most) std::tie(common, most) = std::tie(colour, n);
    const guchar background[3] = {static_cast<guchar>(common >> 16), static_cast<guchar>(common >> 8),
                                  static_cast<guchar>(common)};
    const double lb = luminance(background);
    double best = 1.0;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        const double l = luminance(&pixels.rgba[i]);
        // (lighter + 0.05) / (darker + 0.05): white against black gives 1.05 / 0.05 = 21.
        best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
    }
    return best;
}

int colouredPixels(Gtk::Widget& native, Gtk::Widget& part) {
    const Pixels pixels = partPixels(native, part);
    int coloured = 0;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        const int hi = std::max({pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]});
        const int lo = std::min({pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]});
        // A spread above 60 between the highest and lowest channel counts, e.g. (200,100,100) with
        // a spread of 100; a grey pixel has a spread of 0.
        coloured += hi - lo > 60;
    }
    return coloured;
}

bool activateShortcut(Gtk::Widget& widget, const std::string& accelerator) {
    GtkShortcutTrigger* wanted = gtk_shortcut_trigger_parse_string(accelerator.c_str());
    // A string GTK cannot parse finds nothing.
    if (!wanted) return false;
    bool done = false;
    // Each item from g_list_model_get_item is a new reference, released after use.
    GListModel* controllers = gtk_widget_observe_controllers(widget.gobj());
    for (guint i = 0; i < g_list_model_get_n_items(controllers) && !done; ++i) {
        auto* controller = static_cast<GObject*>(g_list_model_get_item(controllers, i));
        // Only shortcut controllers are searched; each is a list model of GtkShortcut.
        if (GTK_IS_SHORTCUT_CONTROLLER(controller)) {
            GListModel* shortcuts = G_LIST_MODEL(controller);
            for (guint j = 0; j < g_list_model_get_n_items(shortcuts) && !done; ++j) {
                auto* shortcut = static_cast<GtkShortcut*>(g_list_model_get_item(shortcuts, j));
                // The first matching shortcut whose action activates ends both loops; a match
                // whose action returns false lets the search go on.
                if (gtk_shortcut_trigger_equal(gtk_shortcut_get_trigger(shortcut), wanted))
                    done = gtk_shortcut_action_activate(gtk_shortcut_get_action(shortcut), GTK_SHORTCUT_ACTION_EXCLUSIVE,
                                                        widget.gobj(), nullptr);
                g_object_unref(shortcut);
            }
        }
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    g_object_unref(wanted);
    return done;
}

namespace {

std::vector<AdwMessageDialog*> dialogs() {
    std::vector<AdwMessageDialog*> found;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* object = static_cast<GObject*>(g_list_model_get_item(toplevels, i));
        // Hidden dialogs are skipped.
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
        // A dialog without a body gives "".
        bodies.emplace_back(body ? body : "");
    }
    return bodies;
}

void answerDialogs() {
    // Each visible dialog is answered with its close response, as dismissing it would.
    for (auto* dialog : dialogs()) adw_message_dialog_response(dialog, adw_message_dialog_get_close_response(dialog));
}

}  // namespace kivo::probe
