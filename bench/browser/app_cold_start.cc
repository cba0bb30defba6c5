// Cold start of the whole app against the bare WebKitGTK program: from spawning the process
// to the first page's load event, on a home whose selected identity was left on the
// benchmark page. The page is served here and reports its load event to this server, so
// both programs are timed the same way, from outside.
//   app_cold_start <kivobrowser> <bare_webkit_switch> [rounds]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glib.h>
#include <libsoup/soup.h>
#include <sys/wait.h>

#include "bench_support.h"
#include "model/defaults_store.h"
#include "model/profile_store.h"
#include "model/website_data_remover.h"

using namespace kivo;
using namespace kivo::bench;

namespace {

std::int64_t loadedAt = 0;

const std::string& pageHtml() {
    static const std::string html = [] {
        std::string items;
        for (int i = 1; i <= 40; ++i) items += "<li>商品 " + std::to_string(i) + " ¥" + std::to_string(i * 7) + "</li>";
        return "<!doctype html><html><head><meta charset=utf-8>"
               "<meta name=viewport content='width=device-width,initial-scale=1'><title>店铺</title>"
               "<style>body{font:16px sans-serif;margin:0}header{background:#e33;color:#fff;padding:12px}"
               "li{padding:10px;border-bottom:1px solid #eee}</style></head><body>"
               "<header>会员中心</header><ul>" + items +
               "</ul><script>addEventListener('load', () => fetch('/loaded'));</script></body></html>";
    }();
    return html;
}

void serve(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer) {
    if (std::string(path) == "/loaded") {
        if (!loadedAt) loadedAt = monotonicMicros();
        soup_server_message_set_status(msg, 204, nullptr);
        return;
    }
    soup_server_message_set_status(msg, 200, nullptr);
    soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, pageHtml().data(), pageHtml().size());
}

// Milliseconds from spawn to the page's load event; the program is ended afterwards.
double launch(const std::vector<std::string>& argv, const std::string& home) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    gchar** env = g_environ_setenv(g_get_environ(), "KIVOBROWSER_HOME", home.c_str(), TRUE);
    GPid pid = 0;
    g_autoptr(GError) error = nullptr;
    loadedAt = 0;
    const std::int64_t start = monotonicMicros();
    if (!g_spawn_async(nullptr, args.data(), env, GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, &pid, &error)) {
        std::fprintf(stderr, "spawn failed: %s\n", error->message);
        std::exit(1);
    }
    g_strfreev(env);
    const bool loaded = spinUntil([] { return loadedAt != 0; });
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    g_spawn_close_pid(pid);
    // Let the web and network processes of the ended program go before the next start.
    g_usleep(500000);
    if (!loaded) {
        std::fprintf(stderr, "%s: no load event\n", argv[0].c_str());
        std::exit(1);
    }
    return (loadedAt - start) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: app_cold_start <kivobrowser> <bare_webkit_switch> [rounds]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 9;
    SoupServer* server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server, nullptr, serve, nullptr, nullptr);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    soup_server_listen(server, address, SoupServerListenOptions(0), nullptr);
    GSList* uris = soup_server_get_uris(server);
    char* base = g_uri_to_string(static_cast<GUri*>(uris->data));
    const std::string url = std::string(base) + "shop?member=0";
    g_free(base);

    // The app's home: its first identity selected and left on the benchmark page.
    const std::filesystem::path root = std::filesystem::path(g_get_tmp_dir()) / ("kivo-cold-" + std::to_string(getpid()));
    const std::string appHome = (root / "app").string(), bareHome = (root / "bare").string();
    std::filesystem::create_directories(appHome);
    {
        DefaultsStore defaults(std::filesystem::path(appHome) / "defaults.sqlite3");
        DirectoryDataRemover remover(AppPaths::fromEnvironment());
        ProfileStore store(defaults, remover);
        store.setSelectedID(store.profiles().front().id);
        store.saveLastURL(store.profiles().front().id, url);
    }
    const std::vector<std::string> app{argv[1]}, bare{argv[2], "--open", url};
    // First launches make each program's data; cold start is measured on later launches.
    launch(app, appHome);
    launch(bare, bareHome);
    std::vector<double> appTimes, bareTimes;
    for (int r = 0; r < rounds; ++r) {
        bareTimes.push_back(launch(bare, bareHome));
        appTimes.push_back(launch(app, appHome));
    }
    const double a = median(appTimes), b = median(bareTimes);
    std::printf("cold start ms (median of %d, spawn to load event): bare %.0f, app %.0f, ratio %.2f\n", rounds, b, a, a / b);
    std::printf("bare:");
    for (double t : bareTimes) std::printf(" %.0f", t);
    std::printf("\napp: ");
    for (double t : appTimes) std::printf(" %.0f", t);
    std::printf("\n");
    std::filesystem::remove_all(root);
    return 0;
}
