// Switching identity in the browser view, as the main screen does it: the selection changes,
// the old BrowserView goes and a new one opens the identity's launch page.
//   browser_view_switch --cold     print the wall clock when the first page has finished
//   browser_view_switch --switch   30 switches over 10 identities with data on disk
#include <adwaita.h>
#include <gtkmm/init.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "browser/browser_view.h"
#include "model/paths.h"
#include "model/records.h"
#include "model/ua_pool.h"

using namespace kivo;
using namespace kivo::bench;

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "--switch";
    if (!std::getenv("KIVOBROWSER_HOME")) setenv("KIVOBROWSER_HOME", "/tmp/kivo-bench-home", 1);
    gtk_init();
    adw_init();
    Gtk::init_gtkmm_internals();
    LocalPage page;
    WebEngine engine(AppPaths::fromEnvironment());
    BrowserBindings bindings;
    GtkWindow* window = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(window, 390, 844);
    gtk_window_present(window);

    // Stable identities, so a second run finds the first run's data.
    std::vector<BrowserProfile> identities;
    for (int i = 0; i < 10; ++i) {
        BrowserProfile p = BrowserProfile::make(i + 1, "about:blank", std::nullopt, "");
        std::array<std::uint8_t, 16> bytes{};
        bytes[15] = static_cast<std::uint8_t>(i + 1);
        p.id = Uuid(bytes);
        p.userAgent = UAPool::all[i];
        p.lastURL = page.url(i);
        identities.push_back(p);
    }

    std::unique_ptr<BrowserView> view;
    auto select = [&](int i) {
        gtk_window_set_child(window, nullptr);
        view.reset();
        view = std::make_unique<BrowserView>(identities[i], bindings, [](const std::string&) {}, engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
        const std::string url = page.url(i);
        spinUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; });
    };

    if (mode == "--cold") {
        select(0);
        std::printf("cold_finished_ns %lld\n", static_cast<long long>(realtimeNanos()));
        std::fflush(stdout);
        std::_Exit(0);
    }

    for (int i = 0; i < 10; ++i) select(i);  // every identity gets data on disk first
    std::vector<double> switches;
    ProcessTree first, last;
    int maxWeb = 0;
    for (int s = 0; s < 30; ++s) {
        const auto start = monotonicMicros();
        select(s % 10);
        switches.push_back((monotonicMicros() - start) / 1000.0);
        // Memory is read once the page has settled for a second, the same for both programs.
        const ProcessTree tree = (s == 0 || s == 29) ? settledAfter(1000) : processTree();
        maxWeb = std::max(maxWeb, tree.webProcesses);
        if (s == 0) first = tree;
        last = tree;
    }
    gtk_window_set_child(window, nullptr);
    view.reset();
    const ProcessTree settled = settledProcessTree();

    std::printf("switch_median_ms %.1f\n", median(switches));
    std::printf("pss_after_first_kib %lld\npss_after_30_kib %lld\n", (long long)first.pssKiB, (long long)last.pssKiB);
    std::printf("max_web_processes %d\nweb_processes_after_discard %d\nnetwork_processes_after_discard %d\n", maxWeb,
                settled.webProcesses, settled.networkProcesses);
    return 0;
}
