// The address book's actions: paste and recognise, blank and deleted rows, and the two
// editors' save, delete and apply (a stored row's, and the confirmation sheet's).
#include <vector>

#include "address/address_parser.h"
#include "model/profile_store.h"
#include "model/text.h"
#include "ui/clipboard_text.h"
#include "ui/content_model.h"

namespace kivo {

namespace {

// Label given to each blank row that addBlankAddress adds.
constexpr const char* kBlankAddressLabel = "公司";

}  // namespace

// The clipboard is read asynchronously, and the callback does nothing once `alive` has expired.
// Text that is missing or only whitespace shows a message. So does a parse with neither phone nor
// street. Otherwise the entry is appended to the stored list, its id becomes pasteTargetID, and
// the confirmation sheet opens.
void ContentModel::pasteAndRecognise() {
    clipboard_->read([this, alive = tasks_.lifetime()](std::optional<std::string> text) {
        if (alive.expired()) return;
        if (!text || trimWhitespaceAndNewlines(*text).empty()) {
            showResult(kEmptyClipboardMessage);
            return;
        }
        // The parser trims for itself; it gets the text as read.
        AddressEntry parsed = parseAddress(*text).toEntry(Uuid::random(), "公司");
        // A name or a region alone does not count as recognised; a phone or a street must be
        // present.
        if (parsed.phone.empty() && parsed.street.empty()) {
            showResult(kAddressNotRecognisedMessage);
            return;
        }
        // The id is copied before `parsed` is moved into the store, so the screen state can still
        // name the row.
        const Uuid id = parsed.id;
        store_.editAddresses([&](std::vector<AddressEntry>& list) { list.push_back(std::move(parsed)); });
        edit([&](ScreenState& s) { s.pasteTargetID = id; });
        sheets_.open(Sheet::pasteConfirm);
    });
}

void ContentModel::addBlankAddress() {
    AddressEntry blank{Uuid::random(), "", "", "", "", "", "", kBlankAddressLabel};
    store_.editAddresses([&](std::vector<AddressEntry>& list) { list.push_back(std::move(blank)); });
}

// Positions are indices into the list as it is stored now. Positions past its end match nothing.
// For example, a list of 4 with {1, 3} keeps rows 0 and 2.
void ContentModel::deleteAddresses(const std::set<std::size_t>& positions) {
    const auto& list = store_.addresses();
    std::vector<AddressEntry> kept;
    kept.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!positions.count(i)) kept.push_back(list[i]);
    // When no position matched, the store is left untouched and nothing is written.
    if (kept.size() == list.size()) return;
    store_.setAddresses(std::move(kept));
}

// The row whose id matches is replaced at its current index. An edited entry whose row has been
// deleted meanwhile is dropped without notice.
void ContentModel::saveAddress(const AddressEntry& edited) {
    const auto& list = store_.addresses();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != edited.id) continue;
        store_.editAddresses([&](std::vector<AddressEntry>& l) { l[i] = edited; });
        return;
    }
}

// Every row with this id is removed, and nothing is written when none matched.
void ContentModel::deleteAddress(const Uuid& id) {
    std::vector<AddressEntry> kept;
    for (const auto& a : store_.addresses())
        if (a.id != id) kept.push_back(a);
    if (kept.size() == store_.addresses().size()) return;
    store_.setAddresses(std::move(kept));
}

void ContentModel::applyAddress(const AddressEntry& address) {
    sendPageScript(NavCommand{nav::AddAddress{address}});
    setShowAddresses(false);
}

// The pasted row is found by id on each call rather than kept as an index, because rows can be
// deleted while the sheet is open. The result is empty when no paste is pending or the row is
// gone.
std::optional<std::size_t> ContentModel::pasteConfirmPosition() const {
    if (!state_.pasteTargetID) return std::nullopt;
    const auto& list = store_.addresses();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == *state_.pasteTargetID) return i;
    return std::nullopt;
}

// This does nothing once the pasted row is gone.
void ContentModel::savePastedAddress(const AddressEntry& edited) {
    const auto p = pasteConfirmPosition();
    if (!p) return;
    store_.editAddresses([&](std::vector<AddressEntry>& l) { l[*p] = edited; });
}

void ContentModel::applyPastedAddress() {
    // With the address gone there is nothing to submit; the sheets close all the same.
    if (const auto p = pasteConfirmPosition()) sendPageScript(NavCommand{nav::AddAddress{store_.addresses()[*p]}});
    sheets_.close(Sheet::pasteConfirm);
    sheets_.close(Sheet::addresses);
}

}  // namespace kivo
