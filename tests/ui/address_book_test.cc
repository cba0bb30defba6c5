// The address book's actions and its editor on a real store, without a display: paste and
// recognise, blank and deleted rows, the editor's working copy and apply order, and the
// confirmation sheet's position rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "ui/address_editor_model.h"
#include "ui/address_editors.h"
#include "ui/address_row_lines.h"
#include "ui/clipboard_text.h"

namespace kivo {
namespace {

// Holds what the test puts on it; answers at once, or when the test says.
class MemoryClipboard : public ClipboardText {
public:
    // Either answers at once or, while `deferred` is set, keeps the callback in `pending` so the
    // test decides when (and after what) the answer arrives.
    void read(Done done) override {
        if (deferred)
            pending.push_back(std::move(done));
        else
            done(text);
    }
    // The answer given to every read; left unset it is nullopt, which the paste cases expect to be
    // reported like an empty clipboard.
    std::optional<std::string> text;
    bool deferred = false;
    // Callbacks held back while deferred; the test invokes them itself, for example after the
    // screen model has been destroyed.
    std::vector<Done> pending;
};

// Each call gets a fresh random id, so equal contacts still make distinct entries; the province,
// city and district are a combination regionWarning accepts, and the label "家" differs from the
// "公司" that pasted and blank addresses receive.
AddressEntry makeAddress(const std::string& contact, const std::string& phone = "13800000000",
                         const std::string& street = "科技园南路18号") {
    return AddressEntry{Uuid::random(), contact, phone, "广东省", "深圳市", "南山区", street, "家"};
}

class AddressBookTest : public test::ScreenTest {
protected:
    // The clipboard must be installed before any paste, and the book is shown so a successful
    // paste can be checked to open its confirmation over it.
    void SetUp() override {
        ScreenTest::SetUp();
        model->setClipboard(clipboard);
        model->setShowAddresses(true);
    }
    // Addresses named as given, replacing the stored list.
    std::vector<AddressEntry> useAddresses(const std::vector<std::string>& contacts) {
        std::vector<AddressEntry> list;
        for (const auto& c : contacts) list.push_back(makeAddress(c));
        // setAddresses replaces the whole stored list; returning the list lets tests compare later
        // states against the exact ids it holds.
        store->setAddresses(list);
        return list;
    }
    std::vector<std::string> contacts() const {
        std::vector<std::string> names;
        // Only the names, so expectations about which entries survived need not spell out ids.
        for (const auto& a : store->addresses()) names.push_back(a.contact);
        return names;
    }
    // The list as the next launch reads it.
    std::vector<AddressEntry> reloaded() {
        // A second ProfileStore over the same defaults reads only what was persisted, so comparing
        // it with store->addresses() shows a change was written and not just held in memory.
        test::RecordingRemover r;
        return ProfileStore(*defaults, r).addresses();
    }

    MemoryClipboard clipboard;
};

TEST_F(AddressBookTest, PasteAndRecogniseOutcomes) {
    // One stored address that every case must leave untouched; the last expectation checks it is
    // still first.
    const auto before = useAddresses({"旧"});
    struct Case {
        std::optional<std::string> clipboard;
        const char* message;  // null: recognised
        std::string contact, phone, street;
    };
    // Equal messages follow each other: the alert opens for each.
    const Case cases[] = {
        {std::nullopt, kEmptyClipboardMessage, "", "", ""},
        {"", kEmptyClipboardMessage, "", "", ""},
        {"\n\r\n", kEmptyClipboardMessage, "", "", ""},
        {" \t\u3000\u2028", kEmptyClipboardMessage, "", "", ""},
        {"李四", kAddressNotRecognisedMessage, "", "", ""},
        {"收货人：", kAddressNotRecognisedMessage, "", "", ""},
        {"hello", nullptr, "", "", "hello"},
        {"\n收货人：张三 手机号：13812345678 广东省深圳市南山区科技园南路18号\n", nullptr, "张三", "13812345678",
         "科技园南路18号"},
    };
    // A successful case grows the list by one, so listBefore is taken per case; e.g. after "hello"
    // the list holds 2 entries and the confirmation position is 1, after the next success it holds
    // 3 and the position is 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard.value_or("<no text>"));
        const auto listBefore = store->addresses();
        // Without this reset, the second of two equal messages would find showAddressResult
        // already true and the expectation would prove nothing about the alert opening.
        model->closeResultAlert();
        model->setShowPasteConfirm(false);
        clipboard.text = c.clipboard;
        model->pasteAndRecognise();
        // Failure path: a message, no confirmation sheet, and the stored list exactly as before.
        if (c.message) {
            EXPECT_EQ(model->state().resultMessage, c.message);
            EXPECT_TRUE(model->state().showAddressResult);
            EXPECT_FALSE(model->sheets().isOpen(Sheet::pasteConfirm));
            EXPECT_EQ(store->addresses(), listBefore);
            continue;
        }
        EXPECT_FALSE(model->state().showAddressResult);
        // Text with no recognised fields, such as "hello", still counts as recognised: it lands
        // whole in street with contact and phone empty.
        ASSERT_EQ(store->addresses().size(), listBefore.size() + 1);
        const AddressEntry& added = store->addresses().back();
        EXPECT_EQ(added.contact, c.contact);
        EXPECT_EQ(added.phone, c.phone);
        EXPECT_EQ(added.street, c.street);
        // The label is "公司" whatever the text says.
        EXPECT_EQ(added.label, "公司");
        EXPECT_EQ(model->state().pasteTargetID, added.id);
        EXPECT_TRUE(model->sheets().isOpen(Sheet::pasteConfirm));
        EXPECT_TRUE(model->sheets().isOpen(Sheet::addresses));  // the confirmation opens over the book
        EXPECT_EQ(model->pasteConfirmPosition(), store->addresses().size() - 1);
        // The added address is already persisted before the user confirms anything.
        EXPECT_EQ(reloaded(), store->addresses());
    }
    // Pastes only append, so the original entry is still at the front.
    EXPECT_EQ(store->addresses().front(), before.front());
}

TEST_F(AddressBookTest, AClipboardAnswerAfterTheScreenIsGoneIsDropped) {
    // Deferring makes pasteAndRecognise leave its callback pending; it is delivered only after
    // model.reset(), and the late "hello" must add nothing to the store, which starts with no
    // addresses here.
    clipboard.deferred = true;
    clipboard.text = "hello";
    model->pasteAndRecognise();
    model.reset();
    for (auto& done : clipboard.pending) done(clipboard.text);
    EXPECT_TRUE(store->addresses().empty());
}

TEST(AddressEditorRule, ContactPhoneAndStreetMustNotBeEmpty) {
    // Only emptiness is checked: a single space counts as filled, so {" ", " ", " "} is allowed,
    // and the blank province, city, district and label never block.
    const std::tuple<const char*, const char*, const char*, bool> cases[] = {
        {"张三", "138", "南路1号", true}, {"", "138", "南路1号", false}, {"张三", "", "南路1号", false},
        {"张三", "138", "", false},       {" ", " ", " ", true},       {"", "", "", false},
    };
    for (const auto& [contact, phone, street, allowed] : cases) {
        AddressEntry a{Uuid::random(), contact, phone, "", "", "", street, ""};
        EXPECT_EQ(canApplyAddress(a), allowed) << contact << "|" << phone << "|" << street;
    }
}

TEST(AddressEditorModelOrder, ApplySavesThenAppliesThenDismissesAndDeleteDeletesThenDismisses) {
    std::vector<std::string> log;
    // The callbacks are, in order, save, delete, apply and dismiss; each logs its name so the test
    // can check the order of calls.
    AddressEditorModel editor(
        AddressEntry{Uuid::random(), "", "", "", "", "", "", "公司"},
        [&](const AddressEntry& a) { log.push_back("save " + a.contact + a.phone + a.street); },
        [&] { log.push_back("delete"); }, [&] { log.push_back("apply"); }, [&] { log.push_back("dismiss"); });
    // The blank entry fails canApply, so apply calls none of the callbacks.
    editor.apply();  // disabled: nothing happens
    EXPECT_TRUE(log.empty());
    editor.setField(&AddressEntry::contact, "张三");
    editor.setField(&AddressEntry::phone, "138");
    // Contact and phone are set; only the missing street still blocks apply.
    EXPECT_FALSE(editor.canApply());
    editor.setField(&AddressEntry::street, "南路1号");
    ASSERT_TRUE(editor.canApply());
    // save receives the edited working copy, then apply runs, then dismiss.
    editor.apply();
    EXPECT_EQ(log, (std::vector<std::string>{"save 张三138南路1号", "apply", "dismiss"}));
    log.clear();
    // remove needs no canApply check and never saves: delete, then dismiss.
    editor.remove();
    EXPECT_EQ(log, (std::vector<std::string>{"delete", "dismiss"}));
}

TEST(AddressRowLines, ContactAndPhoneThenTheJoinedAddress) {
    const AddressEntry a{Uuid::random(), "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园南路18号", "家"};
    // Contact and phone are joined by two spaces, so a blank entry's title is just "  "; the
    // detail concatenates province, city, district and street with no separator.
    EXPECT_EQ(addressRowTitle(a), "张三  13812345678");
    EXPECT_EQ(addressRowDetail(a), "广东省深圳市南山区科技园南路18号");
    const AddressEntry blank{Uuid::random(), "", "", "", "", "", "", "公司"};
    EXPECT_EQ(addressRowTitle(blank), "  ");
    EXPECT_EQ(addressRowDetail(blank), "");
}

TEST_F(AddressBookTest, ABlankAddressIsFilledInTheEditorAndSubmittedOnlyWhenApplied) {
    useAddresses({"甲"});
    // addBlankAddress appends at once with a new id and label "公司", opening no sheet and sending
    // no command (sent->last() stays empty).
    model->addBlankAddress();
    ASSERT_EQ(store->addresses().size(), 2u);
    const AddressEntry blank = store->addresses().back();
    EXPECT_EQ(blank, (AddressEntry{blank.id, "", "", "", "", "", "", "公司"}));
    EXPECT_NE(blank.id, store->addresses().front().id);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pasteConfirm));  // it opens nothing
    EXPECT_FALSE(sent->last());

    bool dismissed = false;
    // storedAddressEditor binds an editor to the stored entry; the lambda is called on dismiss.
    AddressEditorModel editor = storedAddressEditor(*model, blank, [&] { dismissed = true; });
    EXPECT_FALSE(editor.canApply());
    editor.setField(&AddressEntry::contact, "李四");
    editor.setField(&AddressEntry::phone, "13900000000");
    editor.setField(&AddressEntry::street, "南路1号");
    // setField only changes the editor's working copy; the store keeps the blank entry until
    // apply.
    EXPECT_EQ(store->addresses().back(), blank);  // the working copy only
    // apply replaces the entry with the same id in place, persists it, sends nav::AddAddress with
    // the filled copy, closes the address book and calls dismiss.
    editor.apply();
    const AddressEntry filled{blank.id, "李四", "13900000000", "", "", "", "南路1号", "公司"};
    EXPECT_EQ(store->addresses().back(), filled);
    EXPECT_EQ(reloaded().back(), filled);
    EXPECT_EQ(sent->last(), NavCommand{nav::AddAddress{filled}});
    EXPECT_FALSE(model->sheets().isOpen(Sheet::addresses));
    EXPECT_TRUE(dismissed);
}

TEST_F(AddressBookTest, LeavingTheEditorWithoutApplyingKeepsTheStoredAddress) {
    const auto list = useAddresses({"甲", "乙"});
    {
        // The editor lives in a block so it is destroyed without apply, as when going back; the
        // edit to "改过" is dropped.
        AddressEditorModel editor = storedAddressEditor(*model, list[1], [] {});
        editor.setField(&AddressEntry::contact, "改过");
    }  // back: the editor is gone
    EXPECT_EQ(store->addresses(), list);
    // Opened again, it starts from the stored address.
    EXPECT_EQ(storedAddressEditor(*model, store->addresses()[1], [] {}).address(), list[1]);
}

TEST_F(AddressBookTest, DeletingInTheEditorRemovesEveryAddressWithItsIdAndCloses) {
    auto list = useAddresses({"甲", "乙"});
    // The copy shares list[0]'s id, so the stored list holds two entries with one id.
    list.push_back(list[0]);  // a repeated id, as a damaged list may hold
    store->setAddresses(list);
    bool dismissed = false;
    // Both entries with that id go, leaving only "乙"; unlike apply, remove keeps the address book
    // open.
    storedAddressEditor(*model, list[0], [&] { dismissed = true; }).remove();
    EXPECT_EQ(contacts(), (std::vector<std::string>{"乙"}));
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::addresses));
}

TEST_F(AddressBookTest, ApplyingAnAddressRemovedMeanwhileStoresNothingAndSubmitsTheWorkingCopy) {
    const auto list = useAddresses({"甲", "乙"});
    AddressEditorModel editor = storedAddressEditor(*model, list[0], [] {});
    editor.setField(&AddressEntry::contact, "改过");
    // The stored entry is deleted while the editor still holds its copy; apply then finds no id to
    // replace, so the store keeps only "乙", but the working copy is still sent with AddAddress.
    model->deleteAddress(list[0].id);
    editor.apply();
    EXPECT_EQ(contacts(), (std::vector<std::string>{"乙"}));
    AddressEntry expected = list[0];
    expected.contact = "改过";
    EXPECT_EQ(sent->last(), NavCommand{nav::AddAddress{expected}});
}

TEST_F(AddressBookTest, DeletingSeveralPositionsRemovesExactlyThose) {
    // Positions past the end (5, 9) are ignored and in-range ones removed; e.g. {1, 3} from A..E
    // drops B and D, leaving A, C, E, and an empty set changes nothing.
    const std::pair<std::set<std::size_t>, std::vector<std::string>> cases[] = {
        {{1, 3}, {"A", "C", "E"}},
        {{0}, {"B", "C", "D", "E"}},
        {{0, 1, 2, 3, 4}, {}},
        {{4, 9}, {"A", "B", "C", "D"}},
        {{}, {"A", "B", "C", "D", "E"}},
        {{5}, {"A", "B", "C", "D", "E"}},
    };
    for (const auto& [positions, left] : cases) {
        // Reset to five entries per case, since deleteAddresses changes the store.
        useAddresses({"A", "B", "C", "D", "E"});
        model->deleteAddresses(positions);
        EXPECT_EQ(contacts(), left) << positions.size();
        EXPECT_EQ(reloaded(), store->addresses());
    }
}

TEST_F(AddressBookTest, TheConfirmationSheetFindsTheFirstAddressWithThePastedId) {
    const auto list = useAddresses({"甲", "乙"});
    // With pasteTargetID unset there is no position and no confirmation editor.
    EXPECT_EQ(model->pasteConfirmPosition(), std::nullopt);  // never pasted
    EXPECT_FALSE(pasteConfirmEditor(*model));
    // edit changes the screen state directly; a random id matches no stored entry.
    model->edit([](ScreenState& s) { s.pasteTargetID = Uuid::random(); });
    EXPECT_EQ(model->pasteConfirmPosition(), std::nullopt);  // gone
    EXPECT_FALSE(pasteConfirmEditor(*model));
    // With the target gone, saving the pasted address stores nothing.
    model->savePastedAddress(makeAddress("无处可存"));
    EXPECT_EQ(store->addresses(), list);
    model->applyPastedAddress();  // nothing to submit; the sheets close
    EXPECT_FALSE(sent->last());
    EXPECT_FALSE(model->sheets().isOpen(Sheet::addresses));

    // 乙's entry now sits at positions 1 and 2; the position resolves to the first, 1.
    auto repeated = list;
    repeated.push_back(list[1]);
    store->setAddresses(repeated);
    model->edit([&](ScreenState& s) { s.pasteTargetID = list[1].id; });
    EXPECT_EQ(model->pasteConfirmPosition(), 1u);
    ASSERT_TRUE(pasteConfirmEditor(*model));
    EXPECT_EQ(pasteConfirmEditor(*model)->address(), list[1]);
}

TEST_F(AddressBookTest, ConfirmingAPastedAddress) {
    useAddresses({"甲"});
    clipboard.text = "收货人：张三 手机号：13812345678 广东省深圳市南山区科技园南路18号";

    // "完成" keeps the address as parsed and returns to the book.
    model->pasteAndRecognise();
    // The parsed entry as stored before confirmation, to check that closing with "完成" changes
    // nothing.
    const AddressEntry parsed = store->addresses().back();
    ASSERT_TRUE(model->sheets().isOpen(Sheet::pasteConfirm));
    ASSERT_TRUE(pasteConfirmEditor(*model));
    model->setShowPasteConfirm(false);
    EXPECT_EQ(store->addresses().back(), parsed);
    EXPECT_TRUE(model->sheets().isOpen(Sheet::addresses));

    // Delete removes it and closes only the confirmation sheet.
    model->pasteAndRecognise();
    // The second paste appends another entry, making three.
    ASSERT_EQ(store->addresses().size(), 3u);
    // Deletes only the pasted entry, taking the list back to two.
    pasteConfirmEditor(*model)->remove();
    EXPECT_EQ(store->addresses().size(), 2u);
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pasteConfirm));
    EXPECT_TRUE(model->sheets().isOpen(Sheet::addresses));

    // Apply stores the edits at the address's position, submits them and closes both sheets.
    model->pasteAndRecognise();
    auto editor = pasteConfirmEditor(*model);
    ASSERT_TRUE(editor);
    // Only the label changes; the other parsed fields are kept.
    editor->setField(&AddressEntry::label, "学校");
    editor->apply();
    AddressEntry applied = store->addresses().back();
    EXPECT_EQ(applied.label, "学校");
    EXPECT_EQ(applied.contact, "张三");
    EXPECT_EQ(reloaded().back(), applied);
    EXPECT_EQ(sent->last(), NavCommand{nav::AddAddress{applied}});
    EXPECT_FALSE(model->sheets().isOpen(Sheet::pasteConfirm));
    EXPECT_FALSE(model->sheets().isOpen(Sheet::addresses));
    // Still three after the third paste: apply replaced the pasted entry at its position rather
    // than appending a copy.
    EXPECT_EQ(store->addresses().size(), 3u);
}

TEST(RegionWarning, NamesTheRegionsTheTableDoesNotConfirm) {
    // Everything but the region is fixed, so each case isolates what regionWarning reports about
    // province, city and district.
    auto address = [](std::string province, std::string city, std::string area) {
        return AddressEntry{Uuid::random(), "张三", "13812345678", province, city, area, "科技园", "公司"};
    };
    // Empty fields raise no warning (an empty city under "北京市", or all three blank); an unknown
    // district under a matching city flags only 区; "广东省" with "杭州市" flags the province, not the
    // city; nothing known flags all three joined by "、".
    const std::vector<std::pair<AddressEntry, std::string>> cases = {
        {address("广东省", "深圳市", "南山区"), ""},
        {address("北京市", "", "朝阳区"), ""},
        {address("", "", ""), ""},
        {address("广东省", "深圳市", "科技区"), "区：未在全国行政区划中找到，请核对"},
        {address("火星省", "深圳市", "南山区"), "省：未在全国行政区划中找到，请核对"},
        {address("广东省", "杭州市", "西湖区"), "省：未在全国行政区划中找到，请核对"},
        {address("外省", "外市", "外区"), "省、市、区：未在全国行政区划中找到，请核对"},
    };
    for (const auto& [entry, note] : cases) EXPECT_EQ(regionWarning(entry), note) << entry.province << entry.city << entry.area;
}

}  // namespace
}  // namespace kivo
