// The login check over 200 identities: every identity has a cookie store on disk, half of
// them with the shop's login cookie. Measured as after a start (no identity has a session
// yet: the check borrows one for each) and with every identity's session already made.
//   login_check_bench [identities=200]
#include <adwaita.h>
#include <gtkmm/init.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "browser/login_check.h"
#include "browser/web_engine.h"
#include "model/paths.h"

using namespace kivo;
using namespace kivo::bench;

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    if (!std::getenv("KIVOBROWSER_HOME")) setenv("KIVOBROWSER_HOME", "/tmp/kivo-bench-login-home", 1);
    gtk_init();
    const AppPaths paths = AppPaths::fromEnvironment();
    WebEngine engine(paths);
    std::filesystem::create_directories(paths.defaultsFile.parent_path());
    DefaultsStore defaults(paths.defaultsFile);
    LoginMarks marks(defaults);
    const std::string page = "https://shop.example/member?shopId=1";

    std::vector<BrowserProfile> identities;
    int pending = 0;
    for (int i = 0; i < count; ++i) {
        BrowserProfile p = BrowserProfile::make(i + 1, "about:blank", std::nullopt, "");
        identities.push_back(p);
        SoupCookie* cookie = soup_cookie_new(i % 2 ? "mstoken" : "other", "T", "shop.example", "/", 86400);
        ++pending;
        webkit_cookie_manager_add_cookie(
            webkit_network_session_get_cookie_manager(engine.sessions().get(p.id)->networkSession()), cookie, nullptr,
            [](GObject* s, GAsyncResult* r, gpointer n) {
                webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(s), r, nullptr);
                --*static_cast<int*>(n);
            },
            &pending);
        soup_cookie_free(cookie);
    }
    spinUntil([&] { return pending == 0; });
    for (const auto& p : identities) engine.sessions().release(p.id);
    settledAfter(2000);  // the network process lets go of the sessions

    auto check = [&](const std::vector<BrowserProfile>& identities, std::size_t expectedLoggedOut) {
        LoginCheck checker(engine.sessions(), marks);
        std::optional<LoginCheck::Summary> summary;
        const auto start = monotonicMicros();
        checker.start(identities, page, [&](const LoginCheck::Summary& s) { summary = s; });
        spinUntil([&] { return summary.has_value(); });
        const double ms = (monotonicMicros() - start) / 1000.0;
        if (summary->loggedOut != expectedLoggedOut)
            std::fprintf(stderr, "unexpected: %zu logged out\n", summary->loggedOut);
        return ms;
    };
    const auto half = static_cast<std::size_t>(count / 2 + count % 2);
    const double cold = check(identities, half);
    const std::size_t sessionsAfterCold = engine.sessions().size();
    // A batch of new identities of which a tenth were ever used.
    std::vector<BrowserProfile> mostlyNew(identities.begin(), identities.begin() + count / 10);
    for (int i = count / 10; i < count; ++i) mostlyNew.push_back(BrowserProfile::make(i + 1, "about:blank", std::nullopt, ""));
    const double fresh = check(mostlyNew, mostlyNew.size() - static_cast<std::size_t>(count / 20));
    for (const auto& p : identities) engine.sessions().get(p.id);
    const double warm = check(identities, half);
    std::printf("identities %d\ncheck_without_sessions_ms %.0f\ncheck_with_sessions_ms %.0f\n", count, cold, warm);
    std::printf("check_tenth_ever_used_ms %.0f\n", fresh);
    std::printf("sessions_kept_after_check %zu\n", sessionsAfterCold);
    return 0;
}
