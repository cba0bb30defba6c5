// One address to 20 identities in hidden web views, side by side with doing the same by
// hand through the same code: switch to each identity (a new BrowserView opening its page)
// and submit from the page on screen. Prints seconds per identity for both (two rounds
// each, alternating, after one round that gives every identity data on disk), and the
// process tree's memory after the first and after the 20th identity of the run.
//   batch_submit_bench [identities=20]
#include <adwaita.h>
#include <gtkmm/init.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "browser/batch_submit_run.h"
#include "browser/browser_view.h"
#include "browser/hidden_submitter.h"
#include "model/paths.h"
#include "model/ua_pool.h"
#include "model/website_data_remover.h"

using namespace kivo;
using namespace kivo::bench;

namespace {

// The shop: a logged-in member page (it sets the login cookie) and the address API, which
// accepts everything.
class Shop {
public:
    Shop() {
        server_ = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(
            server_, nullptr,
            +[](SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer self) {
                auto* shop = static_cast<Shop*>(self);
                if (std::string(path) == "/api/member/xdwxh5/member/address/add") {
                    ++shop->submissions;
                    static const std::string ok = R"({"success":true})";
                    soup_server_message_set_status(msg, 200, nullptr);
                    soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_STATIC, ok.data(), ok.size());
                    return;
                }
                static const std::string html =
                    "<!doctype html><meta charset=utf-8><meta name=viewport content='width=device-width'>"
                    "<title>会员中心</title><body><header>会员中心</header><ul>" +
                    [] {
                        std::string items;
                        for (int i = 1; i <= 40; ++i) items += "<li>商品 " + std::to_string(i) + "</li>";
                        return items;
                    }() + "</ul></body>";
                soup_message_headers_append(soup_server_message_get_response_headers(msg), "Set-Cookie",
                                            "mstoken=T; Max-Age=86400; Path=/");
                soup_server_message_set_status(msg, 200, nullptr);
                soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, html.data(), html.size());
            },
            this, nullptr);
        GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
        GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
        soup_server_listen(server_, address, SoupServerListenOptions(0), nullptr);
        g_object_unref(address);
        g_object_unref(loopback);
        GSList* uris = soup_server_get_uris(server_);
        char* base = g_uri_to_string(static_cast<GUri*>(uris->data));
        origin_ = base;
        g_free(base);
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~Shop() {
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
    std::string page() const { return origin_ + "member?shopId=1"; }
    int submissions = 0;

private:
    SoupServer* server_;
    std::string origin_;
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 20;
    if (!std::getenv("KIVOBROWSER_HOME")) setenv("KIVOBROWSER_HOME", "/tmp/kivo-bench-home", 1);
    gtk_init();
    adw_init();
    Gtk::init_gtkmm_internals();
    Shop shop;
    const AppPaths paths = AppPaths::fromEnvironment();
    WebEngine engine(paths);
    std::filesystem::create_directories(paths.defaultsFile.parent_path());
    DefaultsStore defaults(paths.defaultsFile);
    DirectoryDataRemover remover(paths);
    ProfileStore store(defaults, remover);
    BatchSubmitLogStore logs(defaults);
    LoginMarks marks(defaults);
    HiddenSubmitter submitter(engine);
    BatchSubmitRun run(store, submitter, logs, marks);
    BrowserBindings bindings;
    GtkWindow* window = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(window, 390, 844);
    gtk_window_present(window);

    store.setProfiles({});
    store.addProfiles(count, std::nullopt, "", "");
    store.editProfiles([](auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) list[i].userAgent = UAPool::all[i % UAPool::all.size()];
    });
    std::vector<Uuid> ids;
    for (const auto& p : store.profiles()) ids.push_back(p.id);
    const AddressEntry address{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园 1 号", "公司"};

    std::unique_ptr<BrowserView> view;
    auto show = [&](const BrowserProfile& p) {
        gtk_window_set_child(window, nullptr);
        view.reset();
        bindings.urlText.set("");  // every identity opens the same page: wait for this view's load
        view = std::make_unique<BrowserView>(p, bindings, [](const std::string&) {}, engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
        spinUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == shop.page(); });
    };
    // By hand: switch to each identity, then "添加并设为默认" on its page.
    auto byHand = [&] {
        const auto start = monotonicMicros();
        for (const auto& id : ids) {
            BrowserProfile p = *store.profile(id);
            p.lastURL = shop.page();
            show(p);
            std::string answer;
            sigc::connection heard =
                bindings.addressResult.connect([&answer](const std::string& message) { answer = message; });
            bindings.command.send(nav::AddAddress{address});
            spinUntil([&] { return !answer.empty(); });
            heard.disconnect();
            if (answer != "已添加收货地址并设为默认") std::fprintf(stderr, "unexpected by hand: %s\n", answer.c_str());
        }
        return (monotonicMicros() - start) / 1e6 / static_cast<double>(ids.size());
    };
    int maxWeb = 0;
    auto batch = [&](const std::vector<Uuid>& chosen) {
        // The first identity's page stays on screen; the run does every identity, itself too.
        BrowserProfile first = *store.profile(ids[0]);
        first.lastURL = shop.page();
        show(first);
        bool ended = false;
        auto progress = run.signalEntryFinished.connect(
            [&](std::size_t) { maxWeb = std::max(maxWeb, processTree().webProcesses); });
        auto end = run.signalEnded.connect([&] { ended = true; });
        const auto start = monotonicMicros();
        run.start(address, chosen, shop.page());
        while (!ended) spinUntil([&] { return ended; });  // a run of 20 may take longer than one wait
        const double perIdentity = (monotonicMicros() - start) / 1e6 / static_cast<double>(chosen.size());
        progress.disconnect();
        end.disconnect();
        for (const auto& e : run.log()->entries)
            if (e.result != SubmissionResult::succeeded) std::fprintf(stderr, "unexpected: %s\n", e.message.c_str());
        return perIdentity;
    };

    byHand();  // every identity gets data on disk and its login cookie first
    std::vector<double> hand, hidden;
    for (int round = 0; round < 2; ++round) {
        hand.push_back(byHand());
        hidden.push_back(batch(ids));
    }
    // Memory once a run has ended and the page has settled for a second: a run of one
    // identity against a run of all of them, the same page on screen.
    batch({ids[0]});
    const ProcessTree afterFirst = settledAfter(1000);
    batch(ids);
    const ProcessTree afterLast = settledAfter(1000);
    std::printf("identities %zu\n", ids.size());
    std::printf("by_hand_s_per_identity %.3f %.3f\n", hand[0], hand[1]);
    std::printf("batch_s_per_identity %.3f %.3f\n", hidden[0], hidden[1]);
    std::printf("ratio %.2f\n", (hidden[0] + hidden[1]) / (hand[0] + hand[1]));
    std::printf("pss_after_first_kib %lld\npss_after_last_kib %lld\nratio_memory %.3f\n", (long long)afterFirst.pssKiB,
                (long long)afterLast.pssKiB, double(afterLast.pssKiB) / double(afterFirst.pssKiB));
    std::printf("max_web_processes_during_run %d (one on screen + at most one hidden)\n", maxWeb);
    std::printf("submissions_received %d\n", shop.submissions);
    gtk_window_set_child(window, nullptr);
    view.reset();
    return 0;
}
