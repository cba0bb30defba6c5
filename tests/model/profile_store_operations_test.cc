#include <gtest/gtest.h>

#include <fstream>

#include "store_fixture.h"

using namespace kivo;

class StoreOps : public test::StoreTest {
protected:
    // A launched store with `n` identities, all written.
    ProfileStore& withIdentities(int n) {
        auto& s = launch();
        if (n > 1) s.addProfiles(n - 1, std::nullopt, "", "");
        s.persist();
        return s;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : store->profiles()) out.push_back(p.name);
        return out;
    }
    void makeDataFolders(const Uuid& id) {
        std::filesystem::create_directories(paths.dataDir(id));
        std::ofstream(paths.dataDir(id) / "cookies.sqlite") << "x";
    }
    bool hasData(const Uuid& id) const { return std::filesystem::exists(paths.identityDataRoot(id)); }
};

TEST_F(StoreOps, SaveLastURLSkipsBlankAndUnchangedAddresses) {
    auto& s = withIdentities(2);
    const auto id = s.profiles()[1].id;
    const auto before = defaults->data(storekeys::profiles);
    for (const char* ignored : {"", "about:blank"}) {
        s.saveLastURL(id, ignored);
        EXPECT_FALSE(s.profiles()[1].lastURL);
        EXPECT_EQ(defaults->data(storekeys::profiles), before);
    }
    s.saveLastURL(Uuid::random(), "https://a.example/");
    EXPECT_EQ(defaults->data(storekeys::profiles), before);

    s.saveLastURL(id, "https://a.example/");
    EXPECT_EQ(storedProfiles()->at(1).lastURL, "https://a.example/");
    // The same address again writes nothing (seen through a sentinel document).
    defaults->setData(storekeys::profiles, std::string("sentinel"));
    s.saveLastURL(id, "https://a.example/");
    EXPECT_EQ(defaults->data(storekeys::profiles), "sentinel");
    EXPECT_FALSE(s.profiles()[1].lastUsedAt);
}

TEST_F(StoreOps, UpdateReplacesTheWholeRecordOfAKnownIdentityOnly) {
    auto& s = withIdentities(2);
    auto edited = s.profiles()[0];
    edited.name = "店铺号";
    edited.note = "备注";
    edited.lastUsedAt = Date{5};
    s.update(edited);
    EXPECT_EQ(s.profiles()[0], edited);
    EXPECT_EQ(storedProfiles()->at(0), edited);

    auto stranger = BrowserProfile::make(9, "", std::nullopt, "");
    s.update(stranger);
    EXPECT_EQ(s.profiles().size(), 2u);
}

TEST_F(StoreOps, SetHomeURLResetsEveryIdentity) {
    auto& s = withIdentities(3);
    s.saveLastURL(s.profiles()[0].id, "https://kept.example/");
    for (const char* home : {"https://new.example/", ""}) {
        s.setHomeURL(home);
        EXPECT_EQ(s.homeURL(), home);
        EXPECT_EQ(defaults->string(storekeys::home), home);
        const auto stored = storedProfiles().value();
        for (const auto& p : stored) {
            EXPECT_EQ(p.homeURL, home);
            EXPECT_FALSE(p.lastURL);
        }
    }
}

TEST_F(StoreOps, RemoveKeepsAtLeastOneIdentityAndMovesTheSelection) {
    auto& s = withIdentities(4);
    const auto ids = [&] {
        std::vector<Uuid> v;
        for (const auto& p : s.profiles()) v.push_back(p.id);
        return v;
    }();
    for (const auto& id : ids) makeDataFolders(id);

    // All of them: refused, nothing deleted or written.
    defaults->setData(storekeys::profiles, std::string("sentinel"));
    s.remove({ids.begin(), ids.end()});
    EXPECT_EQ(s.profiles().size(), 4u);
    EXPECT_EQ(defaults->data(storekeys::profiles), "sentinel");
    for (const auto& id : ids) EXPECT_TRUE(hasData(id));

    // Removing another identity keeps the selection; unknown ids are ignored.
    s.setSelectedID(ids[2]);
    s.remove({ids[1], Uuid::random()});
    EXPECT_EQ(s.selectedID(), ids[2]);
    EXPECT_FALSE(hasData(ids[1]));
    EXPECT_TRUE(hasData(ids[0]));
    EXPECT_EQ(storedProfiles()->size(), 3u);

    // Removing the selected one selects the first remaining.
    s.remove({ids[2]});
    EXPECT_EQ(s.selectedID(), ids[0]);
    EXPECT_EQ(defaults->string(storekeys::selected), ids[0].toString());

    // Nothing matches: the list stays, but the selection check and the write still run.
    defaults->setData(storekeys::profiles, std::string("sentinel"));
    s.remove({Uuid::random()});
    EXPECT_EQ(storedProfiles()->size(), 2u);

    // All but one leaves exactly that one, selected.
    s.remove({ids[0]});
    ASSERT_EQ(s.profiles().size(), 1u);
    EXPECT_EQ(s.selectedID(), ids[3]);
}

TEST_F(StoreOps, TouchStampsTheUseTime) {
    auto& s = withIdentities(2);
    const auto before = Date::now();
    s.touch(s.profiles()[1].id);
    ASSERT_TRUE(s.profiles()[1].lastUsedAt);
    EXPECT_GE(*s.profiles()[1].lastUsedAt, before);
    EXPECT_EQ(storedProfiles()->at(1).lastUsedAt, s.profiles()[1].lastUsedAt);
    EXPECT_FALSE(s.profiles()[0].lastUsedAt);
    defaults->setData(storekeys::profiles, std::string("sentinel"));
    s.touch(Uuid::random());
    EXPECT_EQ(defaults->data(storekeys::profiles), "sentinel");
}

TEST_F(StoreOps, AddProfilesNamesAndTints) {
    auto& s = withIdentities(2);
    auto made = s.addProfiles(3, std::nullopt, "", "");
    EXPECT_EQ(names(), (std::vector<std::string>{"身份 1", "身份 2", "身份 3", "身份 4", "身份 5"}));
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].tint, "#F59E0B");
    EXPECT_EQ(made[2].tint, "#EF4444");
    EXPECT_EQ(storedProfiles()->size(), 5u);
    EXPECT_EQ(s.selectedID(), s.profiles()[0].id);  // batch creation never selects

    const auto group = s.groups()[2].id;
    made = s.addProfiles(3, group, "A", "批次");
    EXPECT_EQ(made[0].name, "A 01");
    EXPECT_EQ(made[2].name, "A 03");
    EXPECT_EQ(made[0].tint, "#06B6D4");  // index 6
    EXPECT_EQ(made[1].groupID, group);
    EXPECT_EQ(made[1].note, "批次");
    EXPECT_EQ(s.profiles().back(), made.back());

    // A prefix is used as given, and numbering with it grows past two digits.
    made = s.addProfiles(100, std::nullopt, " B", "");
    EXPECT_EQ(made[8].name, " B 09");
    EXPECT_EQ(made[99].name, " B 100");

    defaults->setData(storekeys::profiles, std::string("sentinel"));
    for (int count : {0, -3}) EXPECT_TRUE(s.addProfiles(count, std::nullopt, "", "").empty());
    EXPECT_EQ(defaults->data(storekeys::profiles), "sentinel");
}

TEST_F(StoreOps, MoveSetsTheGroupAndAlwaysWrites) {
    auto& s = withIdentities(3);
    const auto g = Uuid::random();  // not checked against the groups
    s.move({s.profiles()[0].id, s.profiles()[2].id}, g);
    EXPECT_EQ(s.profiles()[0].groupID, g);
    EXPECT_FALSE(s.profiles()[1].groupID);
    EXPECT_EQ(storedProfiles()->at(2).groupID, g);
    s.move({s.profiles()[0].id}, std::nullopt);
    EXPECT_FALSE(s.profiles()[0].groupID);

    defaults->setData(storekeys::profiles, std::string("sentinel"));
    s.move({}, g);
    EXPECT_TRUE(storedProfiles());
}

TEST_F(StoreOps, Groups) {
    auto& s = withIdentities(2);
    s.addGroup(" \t店铺 \n", "#123456");
    ASSERT_EQ(s.groups().size(), 5u);
    EXPECT_EQ(s.groups().back().name, "店铺");
    EXPECT_EQ(json::decodeGroups(*defaults->data(storekeys::groups))->back().name, "店铺");
    s.addGroup(" \n\u3000 ", "#000000");
    EXPECT_EQ(s.groups().size(), 5u);

    auto renamed = s.groups()[1];
    renamed.name = "工作室";
    renamed.color = "#FFFFFF";
    s.updateGroup(renamed);
    EXPECT_EQ(s.groups()[1], renamed);
    EXPECT_EQ(json::decodeGroups(*defaults->data(storekeys::groups))->at(1), renamed);
    s.updateGroup(IdentityGroup{Uuid::random(), "x", "#000000"});
    EXPECT_EQ(s.groups().size(), 5u);

    s.move({s.profiles()[0].id}, renamed.id);
    EXPECT_EQ(s.groupName(s.profiles()[0].groupID), "工作室");
    EXPECT_EQ(s.groupName(std::nullopt), "未分组");
    s.removeGroup(renamed);
    EXPECT_EQ(s.groups().size(), 4u);
    EXPECT_EQ(s.profiles().size(), 2u);
    EXPECT_FALSE(s.profiles()[0].groupID);
    EXPECT_FALSE(storedProfiles()->at(0).groupID);
    EXPECT_EQ(s.groupName(renamed.id), "未分组");
}
