// The main screen's and the identity sheets' actions on a real store.
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace kivo {
namespace {

using test::ScreenTest;

TEST_F(ScreenTest, AppearingSelectsTheFirstIdentityOnlyWhenNothingIsSelected) {
    const auto ids = useProfiles({"a", "b"});
    // With nothing selected, appear() picks the first identity; with one selected, it keeps it.
    store->setSelectedID(std::nullopt);
    model->appear();
    EXPECT_EQ(store->selectedID(), ids[0]);
    store->setSelectedID(ids[1]);
    model->appear();
    EXPECT_EQ(store->selectedID(), ids[1]);
    EXPECT_EQ(model->selectedProfile()->name, "b");
    // An id that is not in the store gives no profile rather than a fallback to another identity.
    store->setSelectedID(Uuid::random());
    EXPECT_EQ(model->selectedProfile(), nullptr);
}

TEST_F(ScreenTest, SubmittingTheFieldLeavesEditingAndNavigates) {
    model->beginAddressEditing();
    EXPECT_TRUE(model->state().addressEditing);
    EXPECT_TRUE(model->state().addressFocused);
    // Text that is no address becomes a Bing search, with its space encoded as %20.
    model->bindings().urlText.set("iphone case");
    model->submitAddress();
    EXPECT_FALSE(model->state().addressEditing);
    EXPECT_FALSE(model->state().addressFocused);
    EXPECT_EQ(model->bindings().urlText.get(), "https://www.bing.com/search?q=iphone%20case");
    EXPECT_EQ(sent->last(), NavCommand{nav::LoadURL{"https://www.bing.com/search?q=iphone%20case"}});
    EXPECT_EQ(model->hostText(), "www.bing.com");

    // Cleared so that last() sees only what follows; whitespace-only text sends nothing and the
    // host text falls back to the placeholder.
    sent->list.clear();
    model->bindings().urlText.set("  ");
    model->navigate();
    EXPECT_FALSE(sent->last());
    EXPECT_EQ(model->hostText(), "搜索或输入网址");

    model->back();
    EXPECT_EQ(sent->last(), NavCommand{nav::Back{}});
    model->reload();
    EXPECT_EQ(sent->last(), NavCommand{nav::Reload{}});
}

// The alert opens on every non-empty message, even one equal to the last, and a message while it
// is open replaces its text.
TEST_F(ScreenTest, EveryResultMessageOpensTheAlertAlsoOneEqualToTheLast) {
    model->bindings().addressResult.emit("已添加收货地址并设为默认");
    EXPECT_TRUE(model->state().showAddressResult);
    EXPECT_EQ(model->state().resultMessage, "已添加收货地址并设为默认");
    model->closeResultAlert();
    EXPECT_FALSE(model->state().showAddressResult);
    model->bindings().addressResult.emit("已添加收货地址并设为默认");
    EXPECT_TRUE(model->state().showAddressResult);
    // An answer while the alert is up becomes its text.
    model->bindings().addressResult.emit("页面未就绪");
    EXPECT_TRUE(model->state().showAddressResult);
    EXPECT_EQ(model->state().resultMessage, "页面未就绪");
    // No text, no alert.
    model->closeResultAlert();
    model->bindings().addressResult.emit("");
    EXPECT_FALSE(model->state().showAddressResult);
}

TEST(BatchPreview, NamesTheFirstAndLastIdentity) {
    // Numbers are padded to two digits whatever the count, so 200 still starts at 01; a blank
    // prefix is kept as typed, giving two spaces before each number.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"", 10, "生成名称示例：身份 01 … 身份 10"},
        {"", 3, "生成名称示例：身份 01 … 身份 03"},
        {"客户A", 200, "生成名称示例：客户A 01 … 客户A 200"},
        {" ", 1, "生成名称示例：  01 …   01"},
    };
    for (const auto& [prefix, count, text] : cases) EXPECT_EQ(batchPreviewText(prefix, count), text);
}

TEST_F(ScreenTest, BatchCountStaysWithinOneAndTwoHundred) {
    // The count is clamped to 1 through 200: zero and negatives become 1, and 201 becomes 200.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {57, 57}, {200, 200}, {201, 200}, {-5, 1}};
    for (const auto& [asked, kept] : cases) {
        model->setBatchCount(asked);
        EXPECT_EQ(model->state().batchCount, kept) << asked;
    }
}

TEST_F(ScreenTest, CreatingABatchSelectsTheFirstNewIdentityAndClosesTheList) {
    // With two identities stored, the default batch adds ten (2 to 12); the first new one sits at
    // index 2, is named "身份 3", is in the chosen group and has never been used.
    useProfiles({"a", "b"});
    const auto group = store->groups().at(2);
    model->setShowIdentities(true);
    model->openBatchCreate();
    model->setBatchGroup(group.id);
    model->createBatch();
    ASSERT_EQ(store->profiles().size(), 12u);
    const auto& first = store->profiles()[2];
    EXPECT_EQ(first.name, "身份 3");
    EXPECT_EQ(first.groupID, group.id);
    EXPECT_FALSE(first.lastUsedAt);
    EXPECT_EQ(store->selectedID(), first.id);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::batchCreate));
    EXPECT_FALSE(model->sheets().isOpen(Sheet::identities));
    EXPECT_EQ(model->state().batchGroupID, group.id);  // the sheet's choices stay

    model->setBatchPrefix("客户A");
    model->setBatchCount(200);
    model->createBatch();
    EXPECT_EQ(store->profiles().size(), 212u);
    EXPECT_EQ(store->profiles().back().name, "客户A 200");
}

// Each edit is written at once on the stored record, trailing space included; a null group clears
// the record's group.
TEST_F(ScreenTest, EditSheetStoresEveryKeystrokeOnTheCurrentRecord) {
    const auto ids = useProfiles({"a", "b"});
    const auto group = store->groups().at(1);
    model->editIdentity(ids[1]);
    ASSERT_TRUE(model->state().editTarget);
    for (const char* typed : {"客", "客户", "客户 "}) model->editName(ids[1], typed);
    model->editGroup(ids[1], group.id);
    model->editNote(ids[1], "138");
    const BrowserProfile* p = store->profile(ids[1]);
    EXPECT_EQ(p->name, "客户 ");
    EXPECT_EQ(p->groupID, group.id);
    EXPECT_EQ(p->note, "138");
    model->editGroup(ids[1], std::nullopt);
    EXPECT_FALSE(store->profile(ids[1])->groupID);

    // Clearing website data goes to the remover for that id only and leaves the note alone.
    model->clearWebsiteData(ids[1]);
    EXPECT_EQ(remover.removed, std::vector<Uuid>{ids[1]});
    EXPECT_EQ(store->profile(ids[1])->note, "138");

    store->remove({ids[1]});
    // Editing a removed id changes nothing and adds no record.
    model->editName(ids[1], "gone");  // dropped silently
    EXPECT_EQ(store->profiles().size(), 1u);
    model->closeEdit();
    EXPECT_FALSE(model->state().editTarget);
}

TEST_F(ScreenTest, GroupManagerNamesByCountAndStoresColourText) {
    // The store starts with four groups, so the new one is named from the count plus one and takes
    // #EC4899.
    ASSERT_EQ(store->groups().size(), 4u);
    model->addGroup();
    ASSERT_EQ(store->groups().size(), 5u);
    EXPECT_EQ(store->groups().back().name, "新分组 5");
    EXPECT_EQ(store->groups().back().color, "#EC4899");

    const Uuid added = store->groups().back().id;
    model->renameGroup(added, "大客户");
    // The colour is stored as six-digit hex text, so the half alpha is dropped.
    model->recolorGroup(added, Rgba{1, 0, 0, 0.5});
    EXPECT_EQ(store->groups().back().name, "大客户");
    EXPECT_EQ(store->groups().back().color, "#FF0000");

    const auto ids = useProfiles({"a"});
    model->editGroup(ids[0], added);
    model->removeGroup(store->groups().front().id);
    // After one group is removed the count is four again, so the name "新分组 5" repeats; removing
    // the group an identity was in clears that identity's group.
    model->addGroup();  // the count again decides the number
    EXPECT_EQ(store->groups().back().name, "新分组 5");
    model->removeGroup(added);
    EXPECT_FALSE(store->profile(ids[0])->groupID);
}

}  // namespace
}  // namespace kivo
