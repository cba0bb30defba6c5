// The bare WebKitGTK program the browser view is measured against: per switch it only
// destroys the view, makes a new network session and view, and loads the page.
//   bare_webkit_switch --cold     print the wall clock when the first page has finished
//   bare_webkit_switch --switch   30 switches over 10 identities with data on disk
//   bare_webkit_switch --open URL open URL as identity 0 and stay (for app_cold_start)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <webkit/webkit.h>

#include "bench_support.h"
#include "model/ua_pool.h"

using namespace kivo::bench;

namespace {

struct Shown {
    WebKitWebView* view = nullptr;
    WebKitNetworkSession* session = nullptr;
    bool finished = false;
};

std::filesystem::path home() {
    const char* dir = std::getenv("KIVOBROWSER_HOME");
    return std::filesystem::path(dir ? dir : "/tmp/kivo-bench-home") / "bare";
}

void show(GtkWindow* window, Shown& shown, int identity, const std::string& url) {
    gtk_window_set_child(window, nullptr);  // the old view and its web process go
    if (shown.session) g_object_unref(shown.session);
    const auto root = home() / std::to_string(identity);
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "cache");
    shown.session = webkit_network_session_new((root / "data").c_str(), (root / "cache").c_str());
    webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(shown.session),
                                                 (root / "data" / "cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_user_agent(settings, kivo::UAPool::all[identity % 10].c_str());
    shown.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", shown.session, "settings", settings, nullptr));
    g_object_unref(settings);
    shown.finished = false;
    g_signal_connect(shown.view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, Shown* s) {
                         if (e == WEBKIT_LOAD_FINISHED) s->finished = true;
                     }),
                     &shown);
    gtk_window_set_child(window, GTK_WIDGET(shown.view));
    webkit_web_view_load_uri(shown.view, url.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "--switch";
    gtk_init();
    LocalPage page;
    GtkWindow* window = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(window, 390, 844);
    gtk_window_present(window);
    Shown shown;

    if (mode == "--open" && argc > 2) {
        show(window, shown, 0, argv[2]);
        while (true) g_main_context_iteration(nullptr, TRUE);
    }

    if (mode == "--cold") {
        show(window, shown, 0, page.url(0));
        spinUntil([&] { return shown.finished; });
        std::printf("cold_finished_ns %lld\n", static_cast<long long>(realtimeNanos()));
        std::fflush(stdout);
        std::_Exit(0);
    }

    for (int i = 0; i < 10; ++i) {  // every identity gets data on disk first
        show(window, shown, i, page.url(i));
        spinUntil([&] { return shown.finished; });
    }
    std::vector<double> switches;
    ProcessTree first, last;
    int maxWeb = 0;
    for (int s = 0; s < 30; ++s) {
        const int identity = s % 10;
        const auto start = monotonicMicros();
        show(window, shown, identity, page.url(identity));
        spinUntil([&] { return shown.finished; });
        switches.push_back((monotonicMicros() - start) / 1000.0);
        // Memory is read once the page has settled for a second, the same for both programs.
        const ProcessTree tree = (s == 2 || s == 29) ? settledAfter(1000) : processTree();
        maxWeb = std::max(maxWeb, tree.webProcesses);
        if (s == 2) first = tree;
        last = tree;
    }
    gtk_window_set_child(window, nullptr);
    g_object_unref(shown.session);
    const ProcessTree settled = settledProcessTree();

    std::printf("switch_median_ms %.1f\n", median(switches));
    std::printf("pss_after_first_kib %lld\npss_after_30_kib %lld\n", (long long)first.pssKiB, (long long)last.pssKiB);
    std::printf("max_web_processes %d\nweb_processes_after_discard %d\nnetwork_processes_after_discard %d\n", maxWeb,
                settled.webProcesses, settled.networkProcesses);
    return 0;
}
