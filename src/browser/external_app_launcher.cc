#include "browser/external_app_launcher.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace kivo {

bool GioAppLauncher::canOpen(const std::string& scheme) {
    GAppInfo* app = g_app_info_get_default_for_uri_scheme(scheme.c_str());
    if (!app) return false;
    g_object_unref(app);
    return true;
}

void GioAppLauncher::open(const std::string& url) {
    GdkDisplay* display = gdk_display_get_default();
    GAppLaunchContext* context = display ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : nullptr;
    // A failure to launch shows nothing, like an app that is not there.
    g_app_info_launch_default_for_uri_async(
        url.c_str(), context, nullptr,
        [](GObject*, GAsyncResult* result, gpointer) { g_app_info_launch_default_for_uri_finish(result, nullptr); },
        nullptr);
    if (context) g_object_unref(context);
}

}  // namespace kivo
