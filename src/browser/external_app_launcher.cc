/*
 * Wraps GIO's per-scheme default handler. `canOpen` only checks that a default app exists and
 * releases the returned info at once; `open` starts an asynchronous launch, and its completion
 * callback logs a failure and shows nothing.
 */
#include "browser/external_app_launcher.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include "browser/glib_handles.h"

namespace kivo {

bool GioAppLauncher::canOpen(const std::string& scheme) {
    return static_cast<bool>(GObjectHandle<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme(scheme.c_str())));
}

void GioAppLauncher::open(const std::string& url) {
    GdkDisplay* display = gdk_display_get_default();
    // Without a default display the launch context stays null and the launch goes ahead without
    // one.
    auto context = GObjectHandle<GAppLaunchContext>::adopt(
        display ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : nullptr);
    // A failure to launch shows nothing, like an app that is not there; it is logged.
    g_app_info_launch_default_for_uri_async(
        url.c_str(), context.get(), nullptr,
        [](GObject*, GAsyncResult* result, gpointer) {
            g_autoptr(GError) error = nullptr;
            if (!g_app_info_launch_default_for_uri_finish(result, &error)) warnFailure("Opening another app failed", error);
        },
        nullptr);
}

}  // namespace kivo
