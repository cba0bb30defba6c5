// Import into the running app: the identity on screen is replaced by its backup while its
// page is shown; after the question "替换 1 个已有身份？" the page comes back with the
// imported login.
#include <adwaita.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backup/export_job.h"
#include "model/profile_store.h"
#include "ui/settings_sheet.h"
#include "window_fixture.h"

namespace kivo {
namespace {

using test::waitUntil;

// The member cookie as the identity's cookie database on disk holds it.
std::string storedCookie(const std::filesystem::path& dataDir) {
    // Reads the identity's cookies.sqlite read-only; failing to open it, to prepare the query or
    // to find a row leaves the empty string, which the waits below treat as "not yet written".
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2((dataDir / "cookies.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM moz_cookies WHERE name = 'mstoken'", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Reached also when prepare failed; sqlite3_finalize accepts a null statement, as
        // sqlite3_close accepts a null handle.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

// Walks GTK's toplevel windows and returns the first visible Adwaita message dialog, or null.
AdwMessageDialog* visibleQuestion() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GObject*>(g_list_model_get_item(toplevels, i));
        // g_list_model_get_item returns a new reference; dropping it at once keeps the scan from
        // adding one reference per window each time it runs.
        g_object_unref(window);
        if (ADW_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window))) return ADW_MESSAGE_DIALOG(window);
    }
    return nullptr;
}

class BackupWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        // Registered before WindowTest::SetUp so the site answers /login from the start; the
        // cookie value is the query after its first six characters, e.g. query "token=old" sets
        // mstoken=old.
        site.route("/login", [](const test::SiteRequest& r) {
            test::TestSite::Response response{"<!doctype html><title>login</title>", {}};
            response.headers.push_back({"Set-Cookie", "mstoken=" + r.query.substr(6) + "; Max-Age=86400; Path=/"});
            return response;
        });
        WindowTest::SetUp();
    }
    void load(const std::string& url) {
        // Waits until loading has stopped and the address text shows the URL, so the next step
        // sees the page finished.
        model->bindings().command.send(nav::LoadURL{url});
        ASSERT_TRUE(waitUntil([&] { return !model->bindings().isLoading.get() && model->bindings().urlText.get() == url; },
                              test::kWindowPatience));
    }

    test::TestSite site;
};

TEST_F(BackupWindowTest, TheShownIdentityReplacedByItsBackupComesBackWithTheImportedLogin) {
    window = openWindow();
    ProfileStore& store = model->store();
    const Uuid current = *store.selectedID();
    load(site.url("/login?token=old"));
    load(site.url("/account"));
    // The export reads files on disk, so the test waits until the cookie database holds "old".
    ASSERT_TRUE(waitUntil([&] { return storedCookie(paths.dataDir(current)) == "old"; }));
    ASSERT_TRUE(waitUntil([&] { return store.profile(current)->lastURL == site.url("/account"); }));

    const auto file = paths.defaultsFile.parent_path() / "backup.tar.zst";
    backup::ExportJob job(paths, file);
    ASSERT_TRUE(backup::runToEnd(job)) << job.error();

    // Logging in again makes the live identity differ from its backup, so the import's effect is
    // visible in the cookie the site receives.
    load(site.url("/login?token=new"));
    load(site.url("/account"));
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "mstoken=new");

    model->setShowSettings(true);
    auto* settings = dynamic_cast<SettingsSheet*>(window->sheet(Sheet::settings));
    ASSERT_NE(settings, nullptr);
    BackupSection& section = settings->backupSection();
    // The import asks before replacing; the question appears while its progress window is visible.
    section.importFrom(file.string());
    ASSERT_TRUE(waitUntil([&] { return visibleQuestion() != nullptr; }, test::kWindowPatience));
    ASSERT_NE(section.progressWindow(), nullptr);
    EXPECT_TRUE(section.progressWindow()->get_visible());
    AdwMessageDialog* question = visibleQuestion();
    EXPECT_STREQ(adw_message_dialog_get_heading(question), "替换 1 个已有身份？");
    const std::size_t before = site.requestsFor("/account").size();
    // "replace" is the response id the dialog reports for replacing.
    adw_message_dialog_response(question, "replace");

    ASSERT_TRUE(waitUntil([&] { return section.model().phase() == BackupModel::Phase::finished; }, test::kWindowPatience));
    EXPECT_FALSE(section.model().failed()) << section.model().message();
    EXPECT_NE(section.model().message().find("替换 1 个"), std::string::npos) << section.model().message();
    // The page is built anew on the imported data: the shop sees the old login again.
    ASSERT_TRUE(waitUntil([&] { return site.requestsFor("/account").size() > before && !model->bindings().isLoading.get(); },
                          test::kWindowPatience));
    // The reloaded page carries the backup's login, and the same identity stays selected.
    EXPECT_EQ(site.requestsFor("/account").back().cookie, "mstoken=old");
    EXPECT_EQ(store.selectedID(), current);
    model->setShowSettings(false);
}

}  // namespace
}  // namespace kivo
