// The shortcuts and settings sheets' actions on a real store, the version line and the kept identities setting.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/ua_pool.h"
#include "screen_fixture.h"
#include "ui/version_text.h"

namespace kivo {
namespace {

using test::ScreenTest;

// Two identities, "a" and "b", each with a saved last page, so a test can see when a home change
// clears them.
class ShortcutsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ids = useProfiles({"a", "b"});
        for (const auto& id : ids) store->saveLastURL(id, "https://shop.example.com/last");
    }

    // Looks the id up in the store as it is now; a missing id records a failure and returns an
    // empty shortcut so the test goes on.
    WebShortcut shortcut(const std::string& id) const {
        for (const auto& s : store->shortcuts())
            if (s.id == id) return s;
        ADD_FAILURE() << "no shortcut " << id;
        return {};
    }
    // Writes through the model's binding for the cart field, the same path as typing in it.
    void setCartURL(const std::string& url) { model->bindingForShortcutURL(shortcut("cart")).set(url); }
    bool lastPagesKept() const {
        // True only while every identity still has a last URL; setting the home address clears
        // them.
        return std::all_of(ids.begin(), ids.end(), [&](const Uuid& id) { return store->profile(id)->lastURL; });
    }
    // A fresh store on the same defaults: what was saved.
    std::string savedCartURL() {
        ProfileStore reloaded(*defaults, remover);
        for (const auto& s : reloaded.shortcuts())
            if (s.id == "cart") return s.url;
        return "<none>";
    }

    std::vector<Uuid> ids;
};

TEST_F(ShortcutsTest, OpeningAShortcutClosesTheSheetAndLoadsItsCompletedAddress) {
    // urlText nullopt means the address bar keeps "typed"; load nullopt means no command is sent.
    struct Case {
        const char* id;
        const char* address;  // the shortcut's url, or the home address for "home"
        std::optional<std::string> urlText;
        std::optional<std::string> load;
    };
    const Case cases[] = {
        {"cart", "", std::nullopt, std::nullopt},
        {"cart", "about:blank", std::nullopt, std::nullopt},
        {"cart", "shop.example.com/cart", "https://shop.example.com/cart", "https://shop.example.com/cart"},
        {"cart", "m.shop.example.com", "https://m.shop.example.com", "https://m.shop.example.com"},
        {"cart", "  http://shop.example.com/a?b=1 \n", "http://shop.example.com/a?b=1", "http://shop.example.com/a?b=1"},
        {"cart", "http://", std::nullopt, std::nullopt},
        {"cart", "shop example", std::nullopt, std::nullopt},
        {"cart", "   ", std::nullopt, std::nullopt},
        {"home", "shop.example.com/home", "https://shop.example.com/home", "https://shop.example.com/home"},
        {"home", "about:blank", std::nullopt, std::nullopt},
        {"home", "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Cleared each round so last() sees only this case's command.
        sent->list.clear();
        // Seeded with "typed" so a case that leaves the bar alone is visible.
        model->bindings().urlText.set("typed");
        model->setShowShortcuts(true);
        WebShortcut s = shortcut(c.id);
        // For "home" the address comes from the store's home URL; the shortcut's own url is set to
        // a decoy to prove it is ignored.
        if (s.id == "home") {
            store->setHomeURL(c.address);
            s.url = "https://not.the.home.example/";  // the home shortcut's own url is never used
        } else {
            s.url = c.address;
        }
        model->openShortcut(s);
        EXPECT_FALSE(model->sheets().isOpen(Sheet::shortcuts)) << c.address;
        EXPECT_EQ(model->bindings().urlText.get(), c.urlText.value_or("typed")) << c.address;
        if (c.load)
            EXPECT_EQ(sent->last(), NavCommand{nav::LoadURL{*c.load}}) << c.address;
        else
            EXPECT_FALSE(sent->last()) << c.address;
    }
}

TEST_F(ShortcutsTest, AShortcutFieldStoresItsTextAsTypedAndTheHomeFieldIsTheSharedHomeAddress) {
    // Each keystroke is stored exactly as typed, spaces included.
    for (const char* typed : {"s", "shop", " shop.example.com/cart "}) {
        setCartURL(typed);
        EXPECT_EQ(shortcut("cart").url, typed);
        EXPECT_EQ(model->bindingForShortcutURL(shortcut("cart")).get(), typed);
    }
    // The untrimmed text also survives a reload from the defaults.
    EXPECT_EQ(savedCartURL(), " shop.example.com/cart ");
    EXPECT_TRUE(lastPagesKept());

    // A shortcut no longer stored takes no writes.
    const WebShortcut gone{"gone", "旧", "star", ""};
    const auto before = store->shortcuts();
    model->bindingForShortcutURL(gone).set("https://x.example/");
    EXPECT_EQ(store->shortcuts(), before);

    // The home shortcut's field and the settings' home field are one value; the first
    // keystroke sends every identity back to the home page.
    const WebShortcut home = shortcut("home");
    // Writing the home field sets the store's home URL, leaves the home shortcut's url empty and
    // clears every last page.
    model->bindingForShortcutURL(home).set("m");
    EXPECT_EQ(store->homeURL(), "m");
    EXPECT_EQ(shortcut("home").url, "");
    EXPECT_EQ(model->homeBinding().get(), "m");
    for (const auto& id : ids) {
        EXPECT_EQ(store->profile(id)->homeURL, "m");
        EXPECT_FALSE(store->profile(id)->lastURL);
    }
    // The other direction: the settings' home field shows through the home shortcut's binding.
    model->homeBinding().set("m.shop.example.com");
    EXPECT_EQ(model->bindingForShortcutURL(home).get(), "m.shop.example.com");
}

TEST_F(ShortcutsTest, UseCurrentPageStoresTheTrimmedAddressUnlessBlank) {
    // Checked after trimming and case-sensitive: blank and about:blank are refused, while
    // "About:blank" is stored as it stands.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"", std::nullopt},
        {" \t\n", std::nullopt},
        {"about:blank", std::nullopt},
        {"  about:blank\n", std::nullopt},
        {"About:blank", "About:blank"},
        {"  https://shop.example.com/item?id=1 \n", "https://shop.example.com/item?id=1"},
    };
    for (const auto& [urlText, stored] : cases) {
        // Reset to "kept" each round so a refused page shows as an unchanged value.
        setCartURL("kept");
        store->setHomeURL("kept");
        for (const auto& id : ids) store->saveLastURL(id, "https://shop.example.com/last");
        model->bindings().urlText.set(urlText);

        model->useCurrentPage(shortcut("cart"));
        EXPECT_EQ(shortcut("cart").url, stored.value_or("kept")) << urlText;
        model->useCurrentPage(shortcut("home"));
        EXPECT_EQ(store->homeURL(), stored.value_or("kept")) << urlText;
        // Last pages are cleared exactly when a home address was stored.
        EXPECT_EQ(lastPagesKept(), !stored) << urlText;

        // Restored first so useCurrentPageAsHome's own effect on the last pages is measured.
        store->setHomeURL("kept");
        for (const auto& id : ids) store->saveLastURL(id, "https://shop.example.com/last");
        model->useCurrentPageAsHome();
        EXPECT_EQ(store->homeURL(), stored.value_or("kept")) << urlText;
        EXPECT_EQ(lastPagesKept(), !stored) << urlText;
    }
}

TEST_F(ShortcutsTest, TheSheetsButtonsCloseItAndSendTheirCommand) {
    struct Case {
        const char* name;
        // A member-function pointer, called on the model through ->* in the loop.
        void (ContentModel::*action)();
        std::optional<NavCommand> command;
        bool addresses;
        bool settings;
    };
    // Back, forward and clear send a navigation command; the addresses and settings buttons open
    // their own sheet and send nothing.
    const Case cases[] = {
        {"后退", &ContentModel::shortcutsBack, NavCommand{nav::Back{}}, false, false},
        {"前进", &ContentModel::shortcutsForward, NavCommand{nav::Forward{}}, false, false},
        {"清除当前身份数据", &ContentModel::shortcutsClear, NavCommand{nav::Clear{}}, false, false},
        {"收货地址管理", &ContentModel::openAddressesFromShortcuts, std::nullopt, true, false},
        {"设置", &ContentModel::openSettingsFromShortcuts, std::nullopt, false, true},
    };
    // Forward history exists, so "前进" sends in the loop; the disabled case follows after it.
    model->bindings().canGoForward.set(true);
    for (const auto& c : cases) {
        // Both sheets closed each round so the checks see only the sheet this action opened.
        model->setShowAddresses(false);
        model->setShowSettings(false);
        sent->list.clear();
        model->setShowShortcuts(true);
        (model.get()->*c.action)();
        EXPECT_FALSE(model->sheets().isOpen(Sheet::shortcuts)) << c.name;
        EXPECT_EQ(sent->last(), c.command) << c.name;
        EXPECT_EQ(model->sheets().isOpen(Sheet::addresses), c.addresses) << c.name;
        EXPECT_EQ(model->sheets().isOpen(Sheet::settings), c.settings) << c.name;
    }

    // Without forward history "前进" is disabled: nothing happens.
    model->bindings().canGoForward.set(false);
    sent->list.clear();
    model->setShowShortcuts(true);
    model->shortcutsForward();
    // A disabled forward leaves the shortcuts sheet open.
    EXPECT_TRUE(model->sheets().isOpen(Sheet::shortcuts));
    EXPECT_FALSE(sent->last());
}

TEST_F(ShortcutsTest, ANewUserAgentIsDrawnOnlyForTheCurrentIdentity) {
    // The second identity is selected so the first serves as an untouched control.
    store->setSelectedID(ids[1]);
    const BrowserProfile before = *store->profile(ids[1]);
    const BrowserProfile other = *store->profile(ids[0]);
    model->drawRandomUserAgent();
    BrowserProfile after = *store->profile(ids[1]);
    // The new user agent must be one of UAPool::all.
    EXPECT_NE(std::find(UAPool::all.begin(), UAPool::all.end(), after.userAgent), UAPool::all.end());
    // Copying the old user agent back lets whole-profile equality show no other field changed.
    after.userAgent = before.userAgent;
    EXPECT_EQ(after, before);  // nothing else changed
    EXPECT_EQ(*store->profile(ids[0]), other);

    // No current identity: no section, and nothing to change.
    store->setSelectedID(Uuid::random());
    ASSERT_EQ(model->selectedProfile(), nullptr);
    const auto profiles = store->profiles();
    model->drawRandomUserAgent();
    EXPECT_EQ(store->profiles(), profiles);
}

TEST(VersionText, ShowsVersionAndBuildWithAQuestionMarkForAMissingOne) {
    using V = std::optional<std::string>;
    // A missing part shows as "?", while an empty build string stays empty, giving "v0.1.0 (build
    // )".
    const std::tuple<V, V, const char*> cases[] = {
        {"1.2", "7", "v1.2 (build 7)"},
        {"1.2", std::nullopt, "v1.2 (build ?)"},
        {std::nullopt, "7", "v? (build 7)"},
        {std::nullopt, std::nullopt, "v? (build ?)"},
        {"0.1.0", "", "v0.1.0 (build )"},
    };
    for (const auto& [version, build, text] : cases) EXPECT_EQ(versionText(version, build), text);
    // With no arguments the text is compared with KIVO_EXPECTED_VERSION_TEXT.
    EXPECT_EQ(versionText(), KIVO_EXPECTED_VERSION_TEXT);
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// "在后台保留最近的身份": 0 to 4, default 0, kept in the defaults store; the captions it changes.
using KeptIdentitiesTest = test::ScreenTest;

TEST_F(KeptIdentitiesTest, TheSettingIsStoredClampedAndCaptioned) {
    EXPECT_EQ(model->keptIdentities().count(), 0);
    std::vector<int> heard;
    model->keptIdentities().signalChanged.connect([&](int k) { heard.push_back(k); });
    // The repeated 2 raises no signal, 9 clamps to 4 and -1 to 0, so the signal hears 2, 4, 0, 3.
    for (int typed : {2, 2, 9, -1, 3}) model->keptIdentities().setCount(typed);
    EXPECT_EQ(heard, (std::vector<int>{2, 4, 0, 3}));
    // Stored as the number 3; the -1 default only shows when nothing is stored.
    EXPECT_EQ(defaults->number(keptkeys::count, -1), 3.0);
    // A later start reads it back; a damaged value reads as the nearest valid one.
    EXPECT_EQ(KeptIdentitiesSetting(*defaults).count(), 3);
    // 17 reads back clamped to 4, and the string "two", which is not a number, reads as 0.
    defaults->setNumber(keptkeys::count, 17.0);
    EXPECT_EQ(KeptIdentitiesSetting(*defaults).count(), 4);
    defaults->setString(keptkeys::count, std::string("two"));
    EXPECT_EQ(KeptIdentitiesSetting(*defaults).count(), 0);

    // The cost line carries the per-identity megabytes it is given.
    EXPECT_EQ(keptIdentityCostText(85), "每个保留的身份约占 85 MB 内存");
    // With nothing kept the batch sheet says what it always said.
    EXPECT_EQ(batchCreateCaption(0, 85),
              "每个新身份都有独立 Cookie 与随机 UA，从当前主页出发。数量本身不占多少内存，只有打开的那个身份会真正加载网页。");
    // With 2 kept the caption names that count and repeats the per-identity cost.
    EXPECT_EQ(batchCreateCaption(2, 85),
              "每个新身份都有独立 Cookie 与随机 UA，从当前主页出发。数量本身不占多少内存，"
              "只有打开的那个身份和后台保留的最近 2 个身份会加载网页；每个保留的身份约占 85 MB 内存。");
}

}  // namespace
}  // namespace kivo
