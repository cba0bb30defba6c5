// Switching identity in the browser, as the main screen does it: the selection changes and
// the identity views show the identity, building a new BrowserView that opens its launch
// page, or showing its kept view again.
//   browser_view_switch --cold            print the wall clock when the first page has finished
//   browser_view_switch --switch [--keep K]  30 switches over 10 identities with data on disk
//   browser_view_switch --back            30 switches back to kept identities (k = 2, 3 identities)
#include <adwaita.h>
#include <gtkmm/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "browser/identity_views.h"
#include "model/paths.h"
#include "model/records.h"
#include "model/ua_pool.h"

using namespace kivo;
using namespace kivo::bench;

namespace {

// Runs the main loop until the window has painted a frame after this call.
void untilPainted(GtkWindow* window) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window));
    bool painted = false;
    const gulong handler = g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, bool* p) { *p = true; }), &painted);
    gtk_widget_queue_draw(GTK_WIDGET(window));
    spinUntil([&] { return painted; });
    g_signal_handler_disconnect(clock, handler);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "--switch";
    const int keep = argc > 3 && std::strcmp(argv[2], "--keep") == 0 ? std::atoi(argv[3]) : mode == "--back" ? 2 : 0;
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
    IdentityViews views(bindings, engine, [](const Uuid&, const std::string&) {}, keep);
    gtk_window_set_child(window, GTK_WIDGET(views.gobj()));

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

    auto select = [&](int i) {
        views.show(identities[i]);
        const std::string url = page.url(i);
        spinUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; });
    };

    if (mode == "--cold") {
        select(0);
        std::printf("cold_finished_ns %lld\n", static_cast<long long>(realtimeNanos()));
        std::fflush(stdout);
        std::_Exit(0);
    }

    if (mode == "--back") {
        for (int i = 0; i < 3; ++i) select(i);
        settledAfter(1000);
        std::vector<double> switches;
        for (int s = 0; s < 30; ++s) {
            const int i = s % 3;
            const auto start = monotonicMicros();
            views.show(identities[i]);  // kept: its page is there already
            untilPainted(window);
            switches.push_back((monotonicMicros() - start) / 1000.0);
            if (bindings.urlText.get() != page.url(i) || bindings.isLoading.get()) {
                std::fprintf(stderr, "switch %d did not show the kept page\n", s);
                return 1;
            }
        }
        std::printf("back_median_ms %.1f\nback_max_ms %.1f\n", median(switches),
                    *std::max_element(switches.begin(), switches.end()));
        return 0;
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
        const ProcessTree tree = (s == 2 || s == 29) ? settledAfter(1000) : processTree();
        maxWeb = std::max(maxWeb, tree.webProcesses);
        if (s == 2) first = tree;
        last = tree;
    }
    gtk_window_set_child(window, nullptr);
    views.showNothing();
    views.discardAll();
    const ProcessTree settled = settledProcessTree();

    std::printf("switch_median_ms %.1f\n", median(switches));
    std::printf("pss_after_first_kib %lld\npss_after_30_kib %lld\n", (long long)first.pssKiB, (long long)last.pssKiB);
    std::printf("max_web_processes %d\nweb_processes_after_discard %d\nnetwork_processes_after_discard %d\n", maxWeb,
                settled.webProcesses, settled.networkProcesses);
    return 0;
}
