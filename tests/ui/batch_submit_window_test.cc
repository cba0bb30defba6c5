// One address to many identities through the real sheets, with real hidden web views and a
// fake shop on 127.0.0.1: "提交到多个身份…" on the confirmation sheet, the picker, the
// progress, the result log with its retry, the login marks on the identity rows, the login
// check from the identity list's menu, and a stored log of a run the app did not live to end.
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <gtkmm/checkbutton.h>

#include "../browser/fake_shop.h"
#include "../browser/web_test_support.h"
#include "browser/browser_view.h"
#include "browser/web_engine.h"
#include "model/profile_store.h"
#include "model/submission_log.h"
#include "ui/address_book_sheet.h"
#include "ui/address_editor_view.h"
#include "ui/batch_submit_feature.h"
#include "ui/batch_submit_sheets.h"
#include "ui/content_view.h"
#include "ui/identity_list_sheet.h"
#include "ui/paste_confirm_sheet.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::waitUntil;

constexpr auto kPatience = test::kWindowPatience;
// The shop's answer gets a short limit, so the identity whose request hangs costs seconds.
constexpr HiddenSubmitLimits kShortAnswer{std::chrono::seconds(60), std::chrono::seconds(2)};

class BatchSubmitWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        feature = std::make_unique<BatchSubmitFeature>(*store, *defaults, *engine, *model, kShortAnswer);
        probe::addIdentities(store, 5);
        ids = probe::identityIDs(store);
        ASSERT_EQ(ids.size(), 6u);
    }
    void TearDown() override {
        window.reset();
        test::drainMainLoop();
        feature.reset();
        WindowTest::TearDown();
    }

    // The identity logs in to the shop: its own session gets the shop's login cookie.
    void logIn(const Uuid& id, const std::string& token) {
        SoupCookie* cookie = soup_cookie_new("mstoken", token.c_str(), "127.0.0.1", "/", 86400);
        bool added = false;
        webkit_cookie_manager_add_cookie(
            webkit_network_session_get_cookie_manager(engine->sessions().get(id)->networkSession()), cookie, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer flag) {
                g_autoptr(GError) error = nullptr;
                EXPECT_TRUE(webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error));
                *static_cast<bool*>(flag) = true;
            },
            &added);
        soup_cookie_free(cookie);
        ASSERT_TRUE(waitUntil([&] { return added; }));
    }

    template <class Sheet_> Sheet_* waitForSheet(Sheet sheet) {
        Sheet_* shown = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (shown = dynamic_cast<Sheet_*>(window->sheet(sheet))) != nullptr; }, kPatience));
        if (shown) EXPECT_TRUE(probe::waitForFrames(*shown));
        return shown;
    }

    // Each line of the log sheet as "name：message".
    static std::vector<std::string> logLines(BatchLogSheet& log) {
        std::vector<std::string> lines;
        for (int i = 0; auto* row = log.list().get_row_at_index(i); ++i) {
            auto* box = row->get_child();
            auto* name = dynamic_cast<Gtk::Label*>(box->get_first_child());
            auto* message = dynamic_cast<Gtk::Label*>(box->get_last_child());
            lines.push_back(name->get_text() + "：" + message->get_text());
        }
        return lines;
    }

    std::string name(std::size_t i) const {
        for (const auto& p : store->profiles())
            if (p.id == ids[i]) return p.name;
        return {};
    }

    test::FakeShop shop;
    std::unique_ptr<BatchSubmitFeature> feature;
    std::vector<Uuid> ids;
};

TEST_F(BatchSubmitWindowTest, SixIdentitiesThroughTheSheetsEachWithItsOwnLoginThenRetryAndTheLoginMarks) {
    // 0 (on screen), 1, 2 logged in; 3 refused by the shop; 4's request hangs; 5 never logged in.
    const std::vector<std::string> tokens = {"TA", "TB", "TC", "TREFUSE", "THANG"};
    for (std::size_t i = 0; i < tokens.size(); ++i) logIn(ids[i], tokens[i]);
    shop.answer.body = R"({"success":true})";
    shop.answerForToken["TREFUSE"] = {"application/json", R"({"success":false,"message":"收货地址已达上限"})"};
    shop.answerForToken["THANG"].never = true;

    const std::string onScreen = shop.url("/page.html?token=TA&shopId=S1");
    probe::setHome(store, onScreen);
    probe::select(store, ids[0]);
    window = openWindow();
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, ids[0]) == onScreen; }, kPatience));
    BrowserView* view = window->content().browserView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(test::evaluate(view->webView(), "window.marker = 'still here'; window.marker"), "still here");
    int loadsOnScreen = 0;
    model->bindings().isLoading.signalChanged().connect([&] { loadsOnScreen += model->bindings().isLoading.get(); });

    // The address book: paste, then "提交到多个身份…" on the confirmation sheet.
    model->setShowAddresses(true);
    auto* book = waitForSheet<AddressBookSheet>(Sheet::addresses);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->lastRunButton(), nullptr);  // no run yet
    gdk_clipboard_set_text(gdk_display_get_clipboard(gdk_display_get_default()),
                           "收货人：张三\n手机号：13812345678\n广东省深圳市南山区科技园南路18号");
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(book->pasteButton().gobj())));
    auto* confirm = waitForSheet<PasteConfirmSheet>(Sheet::pasteConfirm);
    ASSERT_NE(confirm, nullptr);
    Gtk::Button* many = confirm->editor()->secondApplyButton();
    ASSERT_NE(many, nullptr);
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(many->gobj())));

    auto* picker = waitForSheet<BatchPickerSheet>(Sheet::batchPicker);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->startButton().get_sensitive());  // none chosen
    EXPECT_EQ(picker->startButton().get_label(), "开始提交（0 个）");
    // The only section holds all six; its "全选" chooses them all.
    auto* header = picker->list().get_row_at_index(0)->get_child();
    auto* chooseAll = dynamic_cast<Gtk::Button*>(header->get_last_child());
    ASSERT_NE(chooseAll, nullptr);
    EXPECT_EQ(chooseAll->get_label(), "全选");
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(chooseAll->gobj())));
    // An activated button shows itself pressed for a moment, then reports the click.
    ASSERT_TRUE(waitUntil([&] { return picker->startButton().get_label() == "开始提交（6 个）"; }));
    EXPECT_TRUE(picker->startButton().get_sensitive());
    auto* firstRow = dynamic_cast<Gtk::CheckButton*>(picker->list().get_row_at_index(1)->get_child()->get_first_child());
    ASSERT_NE(firstRow, nullptr);
    EXPECT_TRUE(firstRow->get_active());
    probe::saveScreenshot(*picker, "batch-picker.png");

    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(picker->startButton().gobj())));
    auto* progress = waitForSheet<BatchProgressSheet>(Sheet::batchProgress);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->progress().get_text().raw().rfind("正在提交 ", 0), 0u) << progress->progress().get_text();
    EXPECT_TRUE(progress->stopButton().get_sensitive());
    EXPECT_FALSE(model->sheets().isOpen(Sheet::addresses));

    auto* log = waitForSheet<BatchLogSheet>(Sheet::batchLog);
    ASSERT_NE(log, nullptr);
    const std::string ok = "已添加收货地址并设为默认";
    EXPECT_EQ(logLines(*log), (std::vector<std::string>{
                                  name(0) + "：" + ok, name(1) + "：" + ok, name(2) + "：" + ok,
                                  name(3) + "：FAIL:收货地址已达上限", name(4) + "：调用失败：请求超时",
                                  name(5) + "：当前身份未登录，请先在页面里登录后再试"}));
    probe::saveScreenshot(*log, "batch-log.png");

    // Each logged-in identity's request carried its own token; the one without a login sent nothing.
    ASSERT_EQ(shop.addressRequests().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(shop.addressRequests()[i].headers.at("auth-token"), tokens[i]);
    // The page on screen was loaded once and never again; the run's pages came in hidden views.
    const auto& pages = shop.pageRequests();
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "/page.html?token=TA&shopId=S1"), 2);  // on screen + its own hidden
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "/page.html?shopId=S1"), 5);
    EXPECT_EQ(loadsOnScreen, 0);
    EXPECT_EQ(test::evaluate(view->webView(), "window.marker"), "still here");

    // Retry: only the three without success; the shop now takes the refused one.
    shop.answerForToken.erase("TREFUSE");
    ASSERT_TRUE(log->retryButton().get_sensitive());
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(log->retryButton().gobj())));
    ASSERT_TRUE(waitUntil([&] { return window->sheet(Sheet::batchProgress) != nullptr; }, kPatience));
    log = nullptr;
    ASSERT_TRUE(waitUntil([&] { return model->sheets().isOpen(Sheet::batchLog) && window->sheet(Sheet::batchLog); }, kPatience));
    log = waitForSheet<BatchLogSheet>(Sheet::batchLog);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(logLines(*log), (std::vector<std::string>{name(3) + "：" + ok, name(4) + "：调用失败：请求超时",
                                                        name(5) + "：当前身份未登录，请先在页面里登录后再试"}));
    ASSERT_EQ(shop.addressRequests().size(), 7u);
    EXPECT_EQ(shop.addressRequests()[5].headers.at("auth-token"), "TREFUSE");
    EXPECT_EQ(shop.addressRequests()[6].headers.at("auth-token"), "THANG");
    model->sheets().close(Sheet::batchLog);

    // The identity list marks only the identity the shop found logged out.
    model->setShowIdentities(true);
    IdentityListSheet* list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = window->identityList()) != nullptr; }, kPatience));
    list->refreshNow();
    std::set<Uuid> marked;
    for (const ListEntry& e : list->entries())
        if (e.kind == ListEntry::Kind::row && e.loggedOut) marked.insert(e.id);
    EXPECT_EQ(marked, std::set<Uuid>{ids[5]});

    // "检查登录状态" reads the cookies and agrees with the shop.
    ASSERT_TRUE(list->moreMenu().get_visible());
    list->moreMenu().popup();
    ASSERT_TRUE(probe::waitForFrames(*list->moreMenu().get_popover()));
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(list->checkLoginsButton().gobj())));
    EXPECT_TRUE(waitUntil([&] { return list->loginCheckLine().get_text().raw().rfind("已检查", 0) == 0; }, kPatience))
        << list->loginCheckLine().get_text();
    EXPECT_EQ(list->loginCheckLine().get_text().raw(), "已检查 6 个身份，1 个未登录");
    EXPECT_EQ(loadsOnScreen, 0);
}

TEST_F(BatchSubmitWindowTest, AStoredLogOfARunCutShortReopensFromTheAddressBook) {
    // What a run killed after two identities leaves in the store (the run's own tests kill one).
    BatchSubmitLog cut;
    cut.address = AddressEntry{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园", "公司"};
    cut.pageOnScreen = shop.url("/page.html");
    cut.entries = {{ids[1], "一号", SubmissionResult::succeeded, "已添加收货地址并设为默认"},
                   {ids[2], "二号", SubmissionResult::notLoggedIn, "当前身份未登录，请先在页面里登录后再试"},
                   {ids[3], "三号", std::nullopt, ""}};
    ASSERT_TRUE(BatchSubmitLogStore(*defaults).save(cut));
    // The restart: the feature reads what is stored.
    feature.reset();
    feature = std::make_unique<BatchSubmitFeature>(*store, *defaults, *engine, *model, kShortAnswer);

    window = openWindow();
    model->setShowAddresses(true);
    auto* book = waitForSheet<AddressBookSheet>(Sheet::addresses);
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->lastRunButton(), nullptr);
    ASSERT_TRUE(gtk_widget_activate(GTK_WIDGET(book->lastRunButton()->gobj())));
    auto* log = waitForSheet<BatchLogSheet>(Sheet::batchLog);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(logLines(*log), (std::vector<std::string>{"一号：已添加收货地址并设为默认",
                                                        "二号：当前身份未登录，请先在页面里登录后再试",
                                                        "三号：未完成（应用中途退出）"}));
    EXPECT_TRUE(log->retryButton().get_sensitive());
}

}  // namespace
}  // namespace kivo
