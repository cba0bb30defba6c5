// The identity list's derived lists, its sections and what its controls do.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "ui/identity_list.h"

namespace kivo {
namespace {

using test::ScreenTest;

// Keeps the refs' order, so the comparisons below check order as well as membership.
std::vector<std::string> names(const ProfileRefs& refs) {
    std::vector<std::string> out;
    for (const auto* p : refs) out.push_back(p->name);
    return out;
}

// "H:" headers, "G:" group headers with count, "R:" rows, "B:" buttons.
std::vector<std::string> outline(const std::vector<ListEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        switch (e.kind) {
        case ListEntry::Kind::header: out.push_back("H:" + e.title); break;
        case ListEntry::Kind::groupHeader:
            // The detail holds the member count, e.g. "G:<name> 2", plus " collapsed" when the
            // group is folded.
            out.push_back("G:" + e.title + " " + e.detail + (e.collapsed ? " collapsed" : "")); break;
        case ListEntry::Kind::row: out.push_back("R:" + e.title); break;
        case ListEntry::Kind::button: out.push_back("B:" + e.title); break;
        }
    }
    return out;
}

// The three buttons every built list ends with; withButtons appends them so each expectation
// spells out only the sections.
const std::vector<std::string> kButtons = {"B:批量新建身份（一次 N 个）", "B:管理分组（新增/改名/颜色/删除）", "B:设置"};

std::vector<std::string> withButtons(std::vector<std::string> lines) {
    lines.insert(lines.end(), kButtons.begin(), kButtons.end());
    return lines;
}

// Four identities: Alice (with a note) and 客户A 01 (with a last URL) in the store's first group,
// Bob ungrouped, and Carol pointing at a random group id that no group has.
class IdentityListTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ids = useProfiles({"Alice", "Bob", "客户A 01", "Carol"});
        work = store->groups().at(0);
        editProfile(ids[0], [&](BrowserProfile& p) {
            p.groupID = work.id;
            p.note = "VIP Buyer";
        });
        editProfile(ids[2], [&](BrowserProfile& p) {
            p.groupID = work.id;
            p.lastURL = "https://shop.example.com/cart";
        });
        editProfile(ids[3], [&](BrowserProfile& p) { p.groupID = Uuid::random(); });  // a group that is gone
    }
    std::vector<Uuid> ids;
    IdentityGroup work;
};

TEST_F(IdentityListTest, SearchMatchesNameNoteGroupAndLastPage) {
    // A blank or whitespace-only search keeps everyone in store order; matching ignores case and
    // surrounding spaces, as " 客户 " shows.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {"Alice", "Bob", "客户A 01", "Carol"}},
        {"   ", {"Alice", "Bob", "客户A 01", "Carol"}},
        {"ALICE", {"Alice"}},
        {"vip buyer", {"Alice"}},
        {" 客户 ", {"客户A 01"}},
        {work.name, {"Alice", "客户A 01"}},
        {"未分组", {"Bob", "Carol"}},  // a group that is gone reads as ungrouped
        {"shop.example", {"客户A 01"}},
        {"nobody", {}},
    };
    for (const auto& [search, expected] : cases) EXPECT_EQ(names(filteredProfiles(*store, search)), expected) << search;
}

TEST_F(IdentityListTest, RecentKeepsFiveLatestWithStableTies) {
    const auto many = useProfiles({"p1", "p2", "p3", "p4", "p5", "p6", "p7", "never"});
    // p1…p7 get 10, 70, 30, 70, 50, 60, 20 and "never" gets none. The five latest are p2 and p4
    // (the tie at 70 keeps store order), p6, p5 and p3; p7, p1 and "never" drop out.
    const double times[] = {10, 70, 30, 70, 50, 60, 20};
    for (int i = 0; i < 7; ++i) editProfile(many[i], [&](BrowserProfile& p) { p.lastUsedAt = Date{times[i]}; });
    const auto all = filteredProfiles(*store, "");
    EXPECT_EQ(names(recentProfiles(all)), (std::vector<std::string>{"p2", "p4", "p6", "p5", "p3"}));
    // With fewer than five candidates, all of them are kept.
    EXPECT_EQ(names(recentProfiles(filteredProfiles(*store, "p1"))), (std::vector<std::string>{"p1"}));
}

TEST_F(IdentityListTest, ProfilesInAGroupOrNone) {
    const auto all = filteredProfiles(*store, "");
    EXPECT_EQ(names(profilesIn(all, work.id)), (std::vector<std::string>{"Alice", "客户A 01"}));
    // Only Bob counts as having no group here: Carol's missing group does not make her ungrouped
    // for profilesIn, though the search for 未分组 finds her.
    EXPECT_EQ(names(profilesIn(all, std::nullopt)), (std::vector<std::string>{"Bob"}));
    // The store's second group exists but has no members.
    EXPECT_TRUE(profilesIn(all, store->groups().at(1).id).empty());
}

TEST_F(IdentityListTest, SectionsFollowSearchRecentUseGroupsAndCollapsing) {
    // Only Carol has a last-used time, so the recent section holds her alone. Her gone group gives
    // her no other section, and the ungrouped count stays 1.
    editProfile(ids[3], [&](BrowserProfile& p) { p.lastUsedAt = Date{5}; });
    EXPECT_EQ(outline(buildIdentityList(*store, model->state())),
              withButtons({"H:最近使用", "R:Carol", "G:" + work.name + " 2", "R:Alice", "R:客户A 01", "H:未分组 1",
                           "R:Bob"}));

    // Collapsing hides the group's rows but keeps its header and its count of 2.
    model->toggleGroup(work.id);
    EXPECT_EQ(outline(buildIdentityList(*store, model->state())),
              withButtons({"H:最近使用", "R:Carol", "G:" + work.name + " 2 collapsed", "H:未分组 1", "R:Bob"}));
    model->toggleGroup(work.id);
    // A second toggle removes the group from the set instead of leaving an entry behind.
    EXPECT_TRUE(model->state().collapsedGroups.empty());

    // Even a whitespace-only search switches to the flat results layout: one header with the count
    // 4, with no recent or group sections.
    model->setIdentitySearch(" ");
    EXPECT_EQ(outline(buildIdentityList(*store, model->state())),
              withButtons({"H:搜索结果 4 个", "R:Alice", "R:Bob", "R:客户A 01", "R:Carol"}));
}

TEST_F(IdentityListTest, RowsShowCurrentMarkTicksDotsAndSubtitles) {
    // The current mark follows the store's selected identity (Bob) and the tick follows the
    // selection set (Alice), independently of each other.
    store->setSelectedID(ids[1]);
    model->enterSelectionMode();
    model->toggleTick(ids[0]);
    for (const auto& e : buildIdentityList(*store, model->state())) {
        if (e.kind != ListEntry::Kind::row) continue;
        EXPECT_EQ(e.current, e.id == ids[1]) << e.title;
        EXPECT_EQ(e.ticked, e.id == ids[0]) << e.title;
        EXPECT_TRUE(e.selectionMode);
        if (e.id == ids[0]) {
            EXPECT_EQ(e.dot, groupColor(work.color));
        } else if (e.id == ids[1]) {
            EXPECT_FALSE(e.dot);
        } else if (e.id == ids[3]) {
            // A row whose group is gone gets the grey dot; ungrouped Bob gets none.
            EXPECT_EQ(e.dot, groupColor("#888888"));
        }
    }
}

TEST(RowSubtitle, NamesTheUserAgentKindAfterTheNote) {
    // "iPhone" is matched case-sensitively: "(iphone)" and Android both read as 其他. Without a note
    // the subtitle is "<kind> UA", and with one it is "<note> · <kind>".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)", "iPhone UA"},
        {"", "Mozilla/5.0 (Linux; Android 14)", "其他 UA"},
        {"13800000000", "Mozilla/5.0 (iPhone)", "13800000000 · iPhone"},
        {"采购", "Mozilla/5.0 (iphone)", "采购 · 其他"},
    };
    for (const auto& [note, ua, subtitle] : cases) {
        BrowserProfile p;
        p.note = note;
        p.userAgent = ua;
        EXPECT_EQ(rowSubtitle(p), subtitle);
    }
}

TEST_F(IdentityListTest, TitleCountsAllIdentities) {
    model->setIdentitySearch("Alice");
    // The count is of all four identities, even while the search narrows the list to Alice.
    EXPECT_EQ(identityListTitle(model->state().selectionMode, store->profiles().size()), "身份 4");
    model->enterSelectionMode();
    EXPECT_EQ(identityListTitle(model->state().selectionMode, store->profiles().size()), "选择身份");
}

TEST_F(IdentityListTest, TappingARowSwitchesIdentityOutsideSelectionMode) {
    store->setSelectedID(ids[0]);
    model->setShowIdentities(true);
    // Outside selection mode a tap switches identity, stamps its last-used time and closes the
    // identities sheet.
    model->tapRow(ids[2]);
    EXPECT_EQ(store->selectedID(), ids[2]);
    EXPECT_TRUE(store->profile(ids[2])->lastUsedAt);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::identities));

    model->setShowIdentities(true);
    model->enterSelectionMode();
    // In selection mode taps only toggle ticks: Carol, tapped twice, ends unticked, and the
    // store's selection and the open sheet stay as they were.
    model->tapRow(ids[1]);
    model->tapRow(ids[3]);
    model->tapRow(ids[3]);
    EXPECT_EQ(model->state().selectedIDs, (std::set<Uuid>{ids[1]}));
    EXPECT_EQ(store->selectedID(), ids[2]);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::identities));
}

TEST_F(IdentityListTest, SelectionModeActions) {
    model->toggleGroup(work.id);
    model->enterSelectionMode();
    model->selectAllVisible();  // hidden rows of collapsed groups too
    EXPECT_EQ(model->state().selectedIDs, (std::set<Uuid>(ids.begin(), ids.end())));

    model->deleteSelected();  // the store keeps at least one identity
    // With all four ticked nothing is deleted, yet selection mode still ends and the ticks are
    // cleared.
    EXPECT_EQ(store->profiles().size(), 4u);
    EXPECT_FALSE(model->state().selectionMode);
    EXPECT_TRUE(model->state().selectedIDs.empty());

    model->enterSelectionMode();
    model->setIdentitySearch("alice");
    // The search leaves only Alice visible, so only she is ticked and moved into the second group.
    model->selectAllVisible();
    model->openGroupMove();
    model->moveSelected(store->groups().at(1).id);
    EXPECT_EQ(store->profile(ids[0])->groupID, store->groups().at(1).id);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::groupMove));
    EXPECT_TRUE(model->state().selectionMode);  // moving keeps the ticks

    // Bob joins the still-ticked Alice, so this deletion removes two and the remover hears of
    // both.
    model->toggleTick(ids[1]);
    model->deleteSelected();
    EXPECT_EQ(store->profiles().size(), 2u);
    EXPECT_EQ(remover.removed.size(), 2u);

    model->enterSelectionMode();
    model->toggleTick(ids[2]);
    model->cancelSelection();
    EXPECT_FALSE(model->state().selectionMode);
    EXPECT_TRUE(model->state().selectedIDs.empty());
}

TEST_F(IdentityListTest, ListButtonsOpenTheirSheets) {
    model->setBatchGroup(work.id);
    model->setShowIdentities(true);
    model->openBatchCreate();
    EXPECT_TRUE(model->sheets().isOpen(Sheet::batchCreate));
    // Opening the batch sheet from the list clears the group chosen just before.
    EXPECT_FALSE(model->state().batchGroupID);
    model->openGroupManager();
    EXPECT_TRUE(model->sheets().isOpen(Sheet::groupManager));
    model->openSettingsFromList();
    EXPECT_TRUE(model->sheets().isOpen(Sheet::settings));
    // Opening settings from the list closes the identities sheet behind it.
    EXPECT_FALSE(model->sheets().isOpen(Sheet::identities));
}

}  // namespace
}  // namespace kivo
