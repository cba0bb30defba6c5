// Logins carried over: three identities log in to a shop on 127.0.0.1 in real web views,
// the home is exported while the app runs, the backup is imported into a fresh home, and
// the shop sees the same three logins on the same pages there.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "backup_fixture.h"
#include "browser/browser_view.h"
#include "browser/web_engine.h"
#include "../browser/web_test_support.h"

namespace kivo {
namespace {

using test::TestSite;
using test::waitUntil;

// Whatever the localStorage databases of a data folder hold under `key` (UTF-16 in WebKit).
std::string storedLocalValue(const std::filesystem::path& dataDir, const std::string& key) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dataDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() != "localstorage.sqlite3") continue;
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open_v2(it->path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM ItemTable WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(s) == SQLITE_ROW) {
                    const auto* p = static_cast<const char*>(sqlite3_column_blob(s, 0));
                    const int n = sqlite3_column_bytes(s, 0);
                    for (int i = 0; i + 1 < n; i += 2) value.push_back(p[i]);  // ASCII values
                }
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        if (!value.empty()) return value;
    }
    return "";
}

class BackupWebTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        site.route("/login", [](const test::SiteRequest& r) {
            TestSite::Response response{"<!doctype html><title>login</title>", {}};
            if (r.query.rfind("token=", 0) == 0)
                response.headers.push_back({"Set-Cookie", "mstoken=" + r.query.substr(6) + "; Max-Age=86400; Path=/"});
            return response;
        });
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(window, 390, 700);
        gtk_window_present(window);
    }
    void TearDown() override {
        hide();
        gtk_window_destroy(window);
        test::drainMainLoop();
        TempDirTest::TearDown();
    }

    void show(const BrowserProfile& profile, WebEngine& engine) {
        hide();
        view = std::make_unique<BrowserView>(profile, bindings, [](const std::string&) {}, engine);
        gtk_window_set_child(window, GTK_WIDGET(view->gobj()));
    }
    void hide() {
        if (!view) return;
        gtk_window_set_child(window, nullptr);
        view.reset();
    }
    bool finished(const std::string& url) {
        return waitUntil([&] { return !bindings.isLoading.get() && bindings.urlText.get() == url; });
    }

    TestSite site;
    GtkWindow* window = nullptr;
    BrowserBindings bindings;
    std::unique_ptr<BrowserView> view;
};

TEST_F(BackupWebTest, ThreeLoginsComeBackInAFreshHome) {
    test::Home a(dir / "a"), b(dir / "b");
    ProfileStore& store = a.open();
    store.addProfiles(2, std::nullopt, "", "");
    auto engineA = std::make_unique<WebEngine>(a.paths);
    for (std::size_t i = 0; i < 3; ++i) {
        const BrowserProfile p = store.profiles()[i];
        const std::string who = "member-" + std::to_string(i);
        BrowserProfile loggingIn = p;
        loggingIn.lastURL = site.url("/login?token=" + who);
        show(loggingIn, *engineA);
        ASSERT_TRUE(finished(site.url("/login?token=" + who)));
        ASSERT_EQ(test::evaluate(view->webView(), "localStorage.setItem('who', '" + who + "'); 'stored'"), "stored");
        bindings.command.send(nav::LoadURL{site.url("/page-" + std::to_string(i))});
        ASSERT_TRUE(finished(site.url("/page-" + std::to_string(i))));
        store.saveLastURL(p.id, site.url("/page-" + std::to_string(i)));
    }
    hide();
    // WebKit writes localStorage to disk shortly after the page sets it; the export copies
    // what is on disk, as it does while the app runs.
    for (const auto& p : store.profiles())
        ASSERT_TRUE(waitUntil([&] { return !storedLocalValue(a.paths.dataDir(p.id), "who").empty(); }));

    const auto file = dir / "backup.tar.zst";
    backup::ExportJob job(a.paths, file);
    ASSERT_TRUE(backup::runToEnd(job)) << job.error();
    ASSERT_EQ(job.identityCount(), 3u);

    b.open();
    const auto outcome = test::importInto(b, file, false);
    ASSERT_EQ(outcome.error, "");
    ASSERT_EQ(b.store->profiles(), store.profiles());

    // Another machine: a new engine on the fresh home's folders.
    WebEngine engineB(b.paths);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string page = "/page-" + std::to_string(i);
        const std::size_t before = site.requestsFor(page).size();
        show(b.store->profiles()[i], engineB);
        ASSERT_TRUE(finished(site.url(page)));
        ASSERT_EQ(site.requestsFor(page).size(), before + 1);
        EXPECT_EQ(site.requestsFor(page).back().cookie, "mstoken=member-" + std::to_string(i));
        EXPECT_EQ(test::evaluate(view->webView(), "localStorage.getItem('who') ?? ''"), "member-" + std::to_string(i));
    }
}

}  // namespace
}  // namespace kivo
