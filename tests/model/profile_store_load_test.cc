/*
 * Checks how ProfileStore loads from the defaults file: which documents a first launch writes, how
 * stored state comes back, the fallbacks for the home address, groups, shortcuts and selection,
 * how an unreadable document is copied to a ".damaged-" key before defaults take over, and when
 * change signals fire. Each test seeds the fixture's `defaults` directly and calls launch() to
 * start a store on it; calling launch() again acts as the next start on the same file.
 */
#include <gtest/gtest.h>

#include "model/ua_pool.h"
#include "store_fixture.h"

using namespace kivo;

namespace {

// The home here differs from what the store settles on, so a test can see whether loading rewrote
// the stored identities.
BrowserProfile identity(int index, const std::string& home = "https://old.example/") {
    auto p = BrowserProfile::make(index, home, std::nullopt, "");
    return p;
}

// Copies are matched by prefix, because the part after ".damaged-" is chosen by the store.
std::vector<std::string> damagedCopies(const DefaultsStore& d, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& k : d.keys())
        if (k.rfind(key + ".damaged-", 0) == 0) out.push_back(k);
    return out;
}

}  // namespace

using StoreLoad = test::StoreTest;

TEST_F(StoreLoad, FirstLaunchMakesDefaultsAndWritesAllButTheIdentities) {
    auto& s = launch();
    EXPECT_EQ(s.homeURL(), "about:blank");
    EXPECT_EQ(defaults->string(storekeys::home), "about:blank");
    ASSERT_EQ(s.profiles().size(), 1u);
    EXPECT_EQ(s.profiles()[0].name, "身份 1");
    EXPECT_EQ(s.profiles()[0].tint, "#3B82F6");
    // The single identity lives only in memory, which is why the second launch below gets a new
    // id.
    EXPECT_FALSE(defaults->contains(storekeys::profiles));
    ASSERT_EQ(s.groups().size(), 4u);
    EXPECT_EQ(s.groups()[0].name, "常用");
    EXPECT_EQ(s.groups()[3].color, "#8B5CF6");
    EXPECT_EQ(json::decodeGroups(*defaults->data(storekeys::groups)), s.groups());
    EXPECT_EQ(s.shortcuts(), WebShortcut::defaults());
    EXPECT_EQ(json::decodeShortcuts(*defaults->data(storekeys::shortcuts)), s.shortcuts());
    EXPECT_EQ(s.selectedID(), s.profiles()[0].id);
    EXPECT_EQ(defaults->string(storekeys::selected), s.profiles()[0].id.toString());
    EXPECT_TRUE(s.addresses().empty());
    EXPECT_FALSE(defaults->contains(storekeys::addresses));

    // Nothing was done, so the first identity was never written: a new one is made.
    const auto firstID = s.profiles()[0].id;
    const auto groups = s.groups();
    auto& again = launch();
    EXPECT_NE(again.profiles()[0].id, firstID);
    EXPECT_EQ(again.selectedID(), again.profiles()[0].id);
    EXPECT_EQ(again.groups(), groups);  // the built-in groups keep their ids once written
}

TEST_F(StoreLoad, StoredStateIsRestored) {
    auto& s = launch();
    s.setHomeURL("https://shop.example/");
    s.addProfiles(2, s.groups()[1].id, "", "n");
    s.saveLastURL(s.profiles()[2].id, "https://shop.example/item");
    s.setSelectedID(s.profiles()[1].id);
    s.setAddresses({AddressEntry{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园", "公司"}});
    const auto profiles = s.profiles();
    const auto addresses = s.addresses();

    auto& r = launch();
    EXPECT_EQ(r.profiles(), profiles);
    EXPECT_EQ(r.homeURL(), "https://shop.example/");
    EXPECT_EQ(r.selectedID(), profiles[1].id);
    EXPECT_EQ(r.addresses(), addresses);
    EXPECT_EQ(r.profiles()[2].launchURL(), "https://shop.example/item");
}

TEST_F(StoreLoad, HomeAddressFallbacks) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "about:blank"},
        {"", "about:blank"},
        {"https://example.com", "about:blank"},
        {"https://example.com/", "https://example.com/"},
        {"https://m.shop.example", "https://m.shop.example"},
    };
    for (const auto& [stored, expected] : cases) {
        defaults->setString(storekeys::home, stored);
        // Stored identities carry other home addresses: loading aligns them but writes nothing.
        defaults->setData(storekeys::profiles, json::encode(std::vector{identity(1), identity(2)}));
        auto& s = launch();
        EXPECT_EQ(s.homeURL(), expected);
        // The resolved home is written back, so a missing or rejected value is replaced in the
        // file.
        EXPECT_EQ(defaults->string(storekeys::home), expected);
        for (const auto& p : s.profiles()) EXPECT_EQ(p.homeURL, expected);
        // storedProfiles reads the document on disk, which still holds the old home.
        EXPECT_EQ(storedProfiles()->front().homeURL, "https://old.example/");
    }
}

TEST_F(StoreLoad, GroupsDocuments) {
    defaults->setData(storekeys::groups, std::string("[]"));
    // An empty list is a valid document, not damage, so no built-in groups are added.
    EXPECT_TRUE(launch().groups().empty());  // an empty stored list stays empty

    auto p = identity(1);
    p.groupID = Uuid::random();
    defaults->setData(storekeys::profiles, json::encode(std::vector{p}));
    defaults->setData(storekeys::groups, std::string(R"([{"id":"x","name":"a","color":"#000000"}])"));
    // This list is replaced by the four built-in groups, and the replacement is written back.
    auto& s = launch();
    ASSERT_EQ(s.groups().size(), 4u);
    EXPECT_EQ(s.groups()[0].name, "常用");
    EXPECT_EQ(json::decodeGroups(*defaults->data(storekeys::groups)), s.groups());
    EXPECT_EQ(s.profiles()[0].groupID, p.groupID);
    // The identity keeps a group id that no group has, and groupName reports it as ungrouped.
    EXPECT_EQ(s.groupName(s.profiles()[0].groupID), "未分组");
}

TEST_F(StoreLoad, ShortcutsMergeBuiltInsWithoutReordering) {
    const std::vector<WebShortcut> stored = {{"custom", "店铺", "star", "https://x.example"},
                                             {"cart", "购物车", "cart.fill", "https://shop.example/cart"}};
    defaults->setData(storekeys::shortcuts, json::encode(stored));
    auto& s = launch();
    std::vector<std::string> ids;
    for (const auto& sc : s.shortcuts()) ids.push_back(sc.id);
    // Stored entries keep their order and their urls; built-ins missing from the stored list
    // follow them, and "cart" is not duplicated.
    EXPECT_EQ(ids, (std::vector<std::string>{"custom", "cart", "home", "address", "mine"}));
    EXPECT_EQ(s.shortcuts()[1].url, "https://shop.example/cart");
    EXPECT_EQ(json::decodeShortcuts(*defaults->data(storekeys::shortcuts)), s.shortcuts());

    defaults->setData(storekeys::shortcuts, std::string("[]"));
    // An empty shortcut list, unlike an empty group list, loads as the defaults.
    EXPECT_EQ(launch().shortcuts(), WebShortcut::defaults());
}

TEST_F(StoreLoad, SelectionFallsBackToTheFirstIdentity) {
    const auto a = identity(1), b = identity(2);
    defaults->setData(storekeys::profiles, json::encode(std::vector{a, b}));
    const std::vector<std::pair<std::optional<std::string>, Uuid>> cases = {
        {b.id.toString(), b.id},
        {"5e1a7c3b-2f64-4d0e-9b8a-61c2d3e4f507", a.id},  // names no identity
        {"garbage", a.id},
        {std::nullopt, a.id},
    };
    for (const auto& [stored, expected] : cases) {
        defaults->setString(storekeys::selected, stored);
        EXPECT_EQ(launch().selectedID(), expected);
        // Whatever was stored, the chosen id is written back in its upper-case form.
        EXPECT_EQ(defaults->string(storekeys::selected), expected.toString());
    }
    // Lower-case stored selection still matches.
    std::string lower = b.id.toString();
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    defaults->setString(storekeys::selected, lower);
    EXPECT_EQ(launch().selectedID(), b.id);
    // Clearing the selection removes the key.
    store->setSelectedID(std::nullopt);
    EXPECT_FALSE(defaults->contains(storekeys::selected));
}

TEST_F(StoreLoad, DamagedDocumentsAreKeptAsideBeforeFallingBack) {
    // The text stops in the middle of an object, so it cannot be decoded.
    const std::string damaged = "[{\"id\":\"5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507\",\"na";
    for (const char* key : {storekeys::profiles, storekeys::groups, storekeys::shortcuts, storekeys::addresses})
        defaults->setData(key, damaged);
    auto& s = launch();
    EXPECT_EQ(s.profiles().size(), 1u);
    EXPECT_EQ(s.profiles()[0].name, "身份 1");
    EXPECT_EQ(s.groups().size(), 4u);
    EXPECT_EQ(s.shortcuts(), WebShortcut::defaults());
    EXPECT_TRUE(s.addresses().empty());
    for (const char* key : {storekeys::profiles, storekeys::groups, storekeys::shortcuts, storekeys::addresses}) {
        const auto copies = damagedCopies(*defaults, key);
        ASSERT_EQ(copies.size(), 1u) << key;
        // Each copy holds the damaged bytes exactly as they were.
        EXPECT_EQ(defaults->data(copies[0]), damaged);
    }
    // The damaged identities and addresses stay under their keys until the next write.
    EXPECT_EQ(defaults->data(storekeys::profiles), damaged);
    EXPECT_EQ(defaults->data(storekeys::addresses), damaged);
    s.persist();
    // persist writes the one fallback identity over the damaged document.
    EXPECT_EQ(storedProfiles()->size(), 1u);
    // A later launch keeps the copies and does not copy the same damage twice.
    launch();
    EXPECT_EQ(damagedCopies(*defaults, storekeys::profiles).size(), 1u);
    EXPECT_EQ(damagedCopies(*defaults, storekeys::addresses).size(), 1u);
}

TEST_F(StoreLoad, DocumentsStoredAsTextCountAsDamaged) {
    // setString stores the valid JSON as text, while the store reads the document as data, so it
    // counts as damaged.
    const std::string text = json::encode(std::vector{identity(1), identity(2)}).value();
    defaults->setString(storekeys::profiles, text);
    auto& s = launch();
    EXPECT_EQ(s.profiles().size(), 1u);
    const auto copies = damagedCopies(*defaults, storekeys::profiles);
    ASSERT_EQ(copies.size(), 1u);
    // The copy is kept as data and still decodes to both identities.
    EXPECT_EQ(json::decodeProfiles(*defaults->data(copies[0]))->size(), 2u);
}

TEST_F(StoreLoad, ObserversHearEveryChangeOnceItIsWritten) {
    auto& s = launch();
    std::vector<StoreProperty> heard;
    std::vector<std::size_t> storedAddressCounts;
    s.signalDidChange.connect([&](StoreProperty p) {
        heard.push_back(p);
        if (p != StoreProperty::addresses) return;
        const auto stored = json::decodeAddresses(defaults->data(storekeys::addresses).value_or(""));
        // The observer reads the file while the signal runs, so a count of 1 shows the address was
        // written before any observer was told.
        storedAddressCounts.push_back(stored ? stored->size() : 0);
    });
    s.editAddresses([](auto& list) { list.push_back(AddressEntry{Uuid::random(), "", "", "", "", "", "", ""}); });
    s.setSelectedID(s.profiles()[0].id);
    // One signal per change, in the order of the calls.
    EXPECT_EQ(heard, (std::vector{StoreProperty::addresses, StoreProperty::selectedID}));
    EXPECT_EQ(storedAddressCounts, std::vector<std::size_t>{1});
}
