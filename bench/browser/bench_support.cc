/*
 * Helpers shared by the browser benchmarks: a loopback HTTP server that serves a shop page for
 * every path, clocks for timing, a way to run the GLib main loop until a condition holds or 60
 * seconds pass, and a snapshot of this process and all its descendants read from /proc. A snapshot
 * sums each process's PSS and counts WebKit web and network processes by their command names.
 * settledAfter and settledProcessTree keep the main loop dispatching while they wait, so pending
 * WebKit events are handled before memory is read.
 */
#include "bench_support.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <libsoup/soup.h>
#include <unistd.h>

namespace kivo::bench {

struct LocalPage::Impl {
    SoupServer* server = nullptr;
    std::string origin;
};

// The handler answers every path with the same page. Its script bumps a localStorage counter and
// sets a cookie, so each visit writes website data to disk.
LocalPage::LocalPage() : impl_(new Impl) {
    impl_->server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(
        impl_->server, nullptr,
        +[](SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
            // A function-local static, so the page is built once, on the first request.
            static const std::string html =
                "<!doctype html><html><head><meta charset=utf-8>"
                "<meta name=viewport content='width=device-width,initial-scale=1'><title>店铺</title>"
                "<style>body{font:16px sans-serif;margin:0}header{background:#e33;color:#fff;padding:12px}"
                "li{padding:10px;border-bottom:1px solid #eee}</style></head><body>"
                "<header>会员中心</header><ul>" +
                [] {
                    std::string items;
                    for (int i = 1; i <= 40; ++i) items += "<li>商品 " + std::to_string(i) + " ¥" + std::to_string(i * 7) + "</li>";
                    return items;
                }() +
                "</ul><script>localStorage.setItem('visits', String(Number(localStorage.getItem('visits')||0)+1));"
                "document.cookie='seen=1; max-age=86400; path=/';</script></body></html>";
            SoupMessageHeaders* out = soup_server_message_get_response_headers(msg);
            soup_message_headers_append(out, "Set-Cookie", "session=abc; Max-Age=86400; Path=/");
            soup_server_message_set_status(msg, 200, nullptr);
            soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, html.data(), html.size());
        },
        nullptr, nullptr);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    // Port 0 makes the system pick a free port, and the origin is read back from the server's
    // first URI.
    soup_server_listen(impl_->server, address, SoupServerListenOptions(0), nullptr);
    g_object_unref(address);
    g_object_unref(loopback);
    GSList* uris = soup_server_get_uris(impl_->server);
    char* base = g_uri_to_string(static_cast<GUri*>(uris->data));
    impl_->origin = base;
    g_free(base);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

LocalPage::~LocalPage() {
    soup_server_disconnect(impl_->server);
    g_object_unref(impl_->server);
    delete impl_;
}

// url() appends the path directly after the origin. Each identity gets its own query, for example
// identity 3 gets shop?member=3, all on one origin.
std::string LocalPage::url(int identity) const { return impl_->origin + "shop?member=" + std::to_string(identity); }

std::int64_t monotonicMicros() { return g_get_monotonic_time(); }

// Wall-clock time, unlike monotonicMicros, so it can be compared with times printed by another
// process. For example, 2 s and 5 ns gives 2000000005.
std::int64_t realtimeNanos() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool spinUntilImpl(bool (*check)(void*), void* data) {
    bool expired = false;
    // The timer sets expired after 60 s and also wakes the blocking iteration below.
    guint timer = g_timeout_add_seconds(60, +[](gpointer f) { *static_cast<bool*>(f) = true; return G_SOURCE_REMOVE; }, &expired);
    while (!check(data) && !expired) g_main_context_iteration(nullptr, TRUE);
    // A timer that has fired already removed itself by returning G_SOURCE_REMOVE, so only a
    // pending one is removed here.
    if (!expired) g_source_remove(timer);
    return !expired;
}

namespace {

struct Proc {
    int ppid = 0;
    std::string comm;
};

std::map<int, Proc> allProcesses() {
    std::map<int, Proc> procs;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only numeric entries of /proc are processes.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can exit between the listing and this read, in which case getline fails and
        // the entry is skipped.
        if (!std::getline(stat, line)) continue;
        // comm may contain spaces or parentheses, so it runs from the first '(' to the last ')'.
        // close + 2 skips ") " to reach the state character and then the ppid.
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        Proc p;
        rest >> state >> p.ppid;
        p.comm = line.substr(open + 1, close - open - 1);
        procs[std::stoi(name)] = p;
    }
    return procs;
}

std::int64_t pssKiB(int pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    std::int64_t value = 0;
    // Tokens are compared whole, so keys such as Pss_Anon: never match. The result is 0 if the
    // file cannot be read or has no Pss: line.
    while (rollup >> key) {
        if (key == "Pss:") {
            rollup >> value;
            return value;
        }
    }
    return 0;
}

}  // namespace

ProcessTree processTree() {
    const auto procs = allProcesses();
    std::vector<int> tree{getpid()};
    // tree grows while it is scanned, and indexing by i stays valid across push_back. Every
    // process whose parent is already in the tree is appended, so all descendants are reached.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, p] : procs)
            if (p.ppid == tree[i]) tree.push_back(pid);
    ProcessTree result;
    for (int pid : tree) {
        result.pssKiB += pssKiB(pid);
        if (pid == getpid()) continue;
        const std::string& comm = procs.at(pid).comm;
        // The kernel keeps only 15 characters of a command name, so the names are matched by their
        // 15-character prefixes.
        if (comm.rfind("WebKitWebProces", 0) == 0) ++result.webProcesses;
        if (comm.rfind("WebKitNetworkPr", 0) == 0) ++result.networkProcesses;
    }
    return result;
}

ProcessTree settledAfter(int ms) {
    bool tick = false;
    // The loop keeps dispatching for ms milliseconds instead of sleeping, so WebKit's pending
    // events run before the snapshot.
    g_timeout_add(static_cast<guint>(ms), +[](gpointer t) { *static_cast<bool*>(t) = true; return G_SOURCE_REMOVE; }, &tick);
    while (!tick) g_main_context_iteration(nullptr, TRUE);
    return processTree();
}

ProcessTree settledProcessTree() {
    const std::int64_t deadline = monotonicMicros() + 10'000'000;
    ProcessTree tree = processTree();
    // Polls every 100 ms for up to 10 s until no web process remains. If some remain at the
    // deadline, the last snapshot is returned anyway.
    while (tree.webProcesses > 0 && monotonicMicros() < deadline) {
        bool tick = false;
        g_timeout_add(100, +[](gpointer t) { *static_cast<bool*>(t) = true; return G_SOURCE_REMOVE; }, &tick);
        while (!tick) g_main_context_iteration(nullptr, TRUE);
        tree = processTree();
    }
    return tree;
}

// values is taken by copy, so sorting leaves the caller's vector untouched. An empty vector gives
// 0, {3,1,2} gives 2, and {4,1,3,2} gives (2+3)/2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace kivo::bench
