/*
 * Implements the main screen's model. Screen state changes go through edit(), which emits
 * signalChanged. Sheet changes come from OpenSheets and are forwarded into the same signal.
 * Navigation goes out as commands on the browser bindings. Identity and group data are changed
 * only by calling ProfileStore operations. Clipboard reads are asynchronous, and their callbacks
 * check tasks_' lifetime before touching the model. Free helpers build batch names and turn typed
 * text into a batch count.
 */
#include "ui/content_model.h"

#include <algorithm>
#include <cstdio>

#include <glib.h>

#include "model/defaults_store.h"
#include "model/profile_store.h"
#include "model/website_data_remover.h"
#include "ui/batch_proxies.h"
#include "ui/address_bar.h"
#include "ui/clipboard_text.h"
#include "model/text.h"
#include "ui/identity_list.h"

namespace kivo {

namespace {

// Linear search that returns the first group with the id. The pointer points into the store's
// list, so callers copy the record before updating the store.
const IdentityGroup* findGroup(const ProfileStore& store, const Uuid& id) {
    for (const auto& g : store.groups())
        if (g.id == id) return &g;
    return nullptr;
}

}  // namespace

// An empty prefix uses the default word. For example, prefix "A" with count 10 gives "A 01" and "A
// 10".
std::pair<std::string, std::string> batchPreviewNames(const std::string& prefix, int count) {
    if (prefix.empty()) return {"身份 01", "身份 " + twoDigits(count)};
    return {prefix + " 01", prefix + " " + twoDigits(count)};
}

std::string batchPreviewText(const std::string& prefix, int count) {
    auto [first, last] = batchPreviewNames(prefix, count);
    return "生成名称示例：" + first + " … " + last;
}

// For example, three groups give "新分组 4". The name is not checked against existing group names.
std::string newGroupName(std::size_t groupCount) { return "新分组 " + std::to_string(groupCount + 1); }

ContentModel::ContentModel(ProfileStore& store, DefaultsStore& defaults, WebsiteDataRemover& remover)
    : store_(store), defaults_(defaults), remover_(remover), keptIdentities_(defaults) {
    // One static empty clipboard is shared by every model, so clipboard_ is never null before
    // setClipboard.
    static EmptyClipboardText emptyClipboard;
    clipboard_ = &emptyClipboard;
    // Read from the defaults store, falling back to enabled at (0, 0) when nothing is stored.
    state_.fabEnabled = defaults_.boolean(fabkeys::enabled, true);
    state_.fabX = defaults_.number(fabkeys::x, 0.0);
    state_.fabY = defaults_.number(fabkeys::y, 0.0);
    sheets_.signalChanged.connect([this] { signalChanged.emit(); });
    bindings_.addressResult.connect([this](const std::string& message) { showResult(message); });
}

void ContentModel::connectStoreChanged(std::function<void()> changed, sigc::trackable& owner) {
    // track_obj drops the connection when owner is destroyed. Changes to other store properties
    // are ignored.
    store_.signalDidChange.connect(sigc::track_obj(
        [changed = std::move(changed)](StoreProperty p) {
            if (p == StoreProperty::profiles || p == StoreProperty::groups || p == StoreProperty::selectedID)
                changed();
        },
        owner));
}

// ---- Main screen ------------------------------------------------------------

void ContentModel::appear() {
    // Only fills an empty selection. An existing selection is kept even if other profiles exist.
    if (!store_.selectedID() && !store_.profiles().empty()) store_.setSelectedID(store_.profiles().front().id);
}

const BrowserProfile* ContentModel::selectedProfile() const {
    if (!store_.selectedID()) return nullptr;
    return store_.profile(*store_.selectedID());
}

// An address that navigateResult refuses changes nothing. Otherwise the normalised text, if any,
// is stored before the command is sent.
void ContentModel::navigate() {
    auto result = navigateResult(bindings_.urlText.get());
    if (!result) return;
    if (result->urlText) bindings_.urlText.set(*result->urlText);
    bindings_.command.send(result->command);
}

std::string ContentModel::hostText() const { return kivo::hostText(bindings_.urlText.get()); }

void ContentModel::back() { bindings_.command.send(NavCommand{nav::Back{}}); }

void ContentModel::reload() { bindings_.command.send(NavCommand{nav::Reload{}}); }

void ContentModel::forward() {
    // Unlike back(), this method checks history itself.
    if (bindings_.canGoForward.get()) bindings_.command.send(NavCommand{nav::Forward{}});
}

void ContentModel::beginAddressEditing() {
    edit([](ScreenState& s) {
        s.addressEditing = true;
        s.addressFocused = true;
    });
}

void ContentModel::submitAddress() {
    edit([](ScreenState& s) {
        s.addressEditing = false;
        s.addressFocused = false;
    });
    navigate();
}

void ContentModel::setAddressFocused(bool focused) {
    // Skipping unchanged values avoids a redraw on every focus-leave event.
    if (state_.addressFocused == focused) return;
    edit([&](ScreenState& s) { s.addressFocused = focused; });
}

void ContentModel::showResult(const std::string& message) {
    // An empty message opens no alert.
    if (message.empty()) return;
    edit([&](ScreenState& s) {
        s.resultMessage = message;
        s.showAddressResult = true;
    });
}

void ContentModel::closeResultAlert() {
    edit([](ScreenState& s) { s.showAddressResult = false; });
}

void ContentModel::saveLastURL(const Uuid& identity, const std::string& url) { store_.saveLastURL(identity, url); }

void ContentModel::setShowShortcuts(bool show) { sheets_.setOpen(Sheet::shortcuts, show); }
void ContentModel::setShowSettings(bool show) { sheets_.setOpen(Sheet::settings, show); }
void ContentModel::setShowIdentities(bool show) { sheets_.setOpen(Sheet::identities, show); }
void ContentModel::setShowAddresses(bool show) { sheets_.setOpen(Sheet::addresses, show); }
void ContentModel::setShowPasteConfirm(bool show) { sheets_.setOpen(Sheet::pasteConfirm, show); }
void ContentModel::setShowPastePreview(bool show) { sheets_.setOpen(Sheet::pastePreview, show); }

void ContentModel::sendPageScript(const NavCommand& command) {
    bindings_.command.send(command);
}

// ---- Floating paste button --------------------------------------------------

void ContentModel::preparePastePreview() {
    // The lifetime token makes a late answer after the model is gone do nothing. Text that is only
    // white space counts as empty. The preview keeps the text untrimmed.
    clipboard_->read([this, alive = tasks_.lifetime()](std::optional<std::string> text) {
        if (alive.expired()) return;
        if (!text || trimWhitespaceAndNewlines(*text).empty()) {
            showResult(kEmptyClipboardMessage);
            return;
        }
        edit([&](ScreenState& s) { s.pastePreviewText = *text; });
        sheets_.open(Sheet::pastePreview);
    });
}

void ContentModel::openClipboardPreviewFromSettings() {
    // The read starts only after the settings sheet has closed.
    sheets_.closeThen(Sheet::settings, [this] { preparePastePreview(); });
}

void ContentModel::setFabEnabled(bool enabled) {
    // Persisted first, then mirrored into the screen state.
    defaults_.setBoolean(fabkeys::enabled, enabled);
    edit([&](ScreenState& s) { s.fabEnabled = enabled; });
}

void ContentModel::resetFabPosition() {
    defaults_.setNumber(fabkeys::x, 0.0);
    defaults_.setNumber(fabkeys::y, 0.0);
    edit([](ScreenState& s) {
        s.fabX = 0.0;
        s.fabY = 0.0;
    });
}

// ---- Identity list ----------------------------------------------------------

void ContentModel::setIdentitySearch(const std::string& text) {
    if (state_.identitySearch == text) return;
    edit([&](ScreenState& s) { s.identitySearch = text; });
}

void ContentModel::toggleGroup(const Uuid& groupID) {
    edit([&](ScreenState& s) {
        // erase returns 0 when the id is absent, so the id is then inserted, which makes this a
        // toggle.
        if (!s.collapsedGroups.erase(groupID)) s.collapsedGroups.insert(groupID);
    });
}

void ContentModel::tapRow(const Uuid& id) {
    if (state_.selectionMode) {
        toggleTick(id);
        return;
    }
    // Selecting, touching and closing the list happen only outside selection mode.
    store_.setSelectedID(id);
    store_.touch(id);
    setShowIdentities(false);
}

void ContentModel::toggleTick(const Uuid& id) {
    edit([&](ScreenState& s) {
        if (!s.selectedIDs.erase(id)) s.selectedIDs.insert(id);
    });
}

void ContentModel::editIdentity(const Uuid& id) {
    const BrowserProfile* p = store_.profile(id);
    if (!p) return;
    // Copied before edit, since the pointer points into the store.
    const BrowserProfile target = *p;
    edit([&](ScreenState& s) { s.editTarget = target; });
    sheets_.open(Sheet::identityEdit);
}

void ContentModel::enterSelectionMode() {
    edit([](ScreenState& s) {
        s.selectionMode = true;
        s.selectedIDs.clear();
    });
}

void ContentModel::selectAllVisible() {
    std::set<Uuid> ids;
    // Replaces the selection with the profiles matching the current search, rather than adding to
    // it.
    for (const auto* p : filteredProfiles(store_, state_.identitySearch)) ids.insert(p->id);
    edit([&](ScreenState& s) { s.selectedIDs = std::move(ids); });
}

void ContentModel::deleteSelected() {
    // Removes all ticked ids at once, then leaves selection mode with an empty set.
    store_.remove(state_.selectedIDs);
    cancelSelection();
}

void ContentModel::cancelSelection() {
    edit([](ScreenState& s) {
        s.selectionMode = false;
        s.selectedIDs.clear();
    });
}

void ContentModel::openBatchCreate() {
    // Each opening resets the group. Count, prefix and proxies keep their last values.
    edit([](ScreenState& s) { s.batchGroupID.reset(); });
    sheets_.open(Sheet::batchCreate);
}

void ContentModel::openGroupManager() { sheets_.open(Sheet::groupManager); }
void ContentModel::openGroupMove() { sheets_.open(Sheet::groupMove); }

void ContentModel::openSettingsFromList() {
    // Settings opens before the identities sheet closes.
    sheets_.open(Sheet::settings);
    sheets_.close(Sheet::identities);
}

// ---- Batch creation ---------------------------------------------------------

void ContentModel::setBatchCount(int count) {
    // For example, 0 becomes 1 and 500 becomes 200. An unchanged count emits nothing.
    const int clamped = std::clamp(count, kBatchCountMin, kBatchCountMax);
    if (clamped == state_.batchCount) return;
    edit([&](ScreenState& s) { s.batchCount = clamped; });
}

void ContentModel::setBatchPrefix(const std::string& prefix) {
    if (prefix == state_.batchPrefix) return;
    edit([&](ScreenState& s) { s.batchPrefix = prefix; });
}

void ContentModel::setBatchGroup(const std::optional<Uuid>& groupID) {
    edit([&](ScreenState& s) { s.batchGroupID = groupID; });
}

void ContentModel::cancelBatchCreate() { sheets_.close(Sheet::batchCreate); }

int batchCountFromText(std::string_view text, int current) {
    const std::string trimmed = trimWhitespaceAndNewlines(text);
    if (trimmed.empty()) return current;
    long long value = 0;
    const char* p = trimmed.data();
    const char* end = p + trimmed.size();
    while (p < end) {
        // Invalid UTF-8 yields a value outside both digit ranges, so the text keeps current.
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        int digit = -1;
        if (c >= '0' && c <= '9') digit = static_cast<int>(c - '0');
        else if (c >= 0xFF10 && c <= 0xFF19) digit = static_cast<int>(c - 0xFF10);  // full-width
        if (digit < 0) return current;
        // Capped at 201 so long digit strings cannot overflow. For example, "999" becomes 201 and
        // clamps to 200, "０５" gives 5, "0" clamps to 1, and "-3" keeps current.
        value = std::min<long long>(value * 10 + digit, kBatchCountMax + 1LL);
        p = g_utf8_next_char(p);
    }
    return std::clamp(static_cast<int>(value), kBatchCountMin, kBatchCountMax);
}

void ContentModel::setBatchProxies(const std::string& text) {
    edit([&](ScreenState& s) {
        s.batchProxies = text;
        // A new proxy text clears the previous refusal message.
        s.batchProxyMessage.clear();
    });
}

void ContentModel::createBatch() {
    // Proxies are planned before anything is created. A non-empty message means the list was
    // refused.
    const BatchProxyPlan proxies = planBatchProxies(state_.batchProxies, state_.batchCount);
    if (!proxies.message.empty()) {
        edit([&](ScreenState& s) { s.batchProxyMessage = proxies.message; });
        return;  // nothing is created
    }
    const auto made = store_.addProfiles(state_.batchCount, state_.batchGroupID, state_.batchPrefix, "");
    assignBatchProxies(store_, made, proxies);
    // The sheet closes even when nothing was made. Only a non-empty batch selects its first
    // identity and closes the list.
    sheets_.close(Sheet::batchCreate);
    if (made.empty()) return;
    store_.setSelectedID(made.front().id);
    setShowIdentities(false);
}

// ---- Identity edit ----------------------------------------------------------

void ContentModel::editName(const Uuid& id, const std::string& name) {
    const BrowserProfile* stored = store_.profile(id);
    // Skips the store write when the text is unchanged or the identity is gone.
    if (!stored || stored->name == name) return;
    BrowserProfile record = *stored;
    record.name = name;
    store_.update(record);
}

void ContentModel::editNote(const Uuid& id, const std::string& note) {
    const BrowserProfile* stored = store_.profile(id);
    if (!stored || stored->note == note) return;
    BrowserProfile record = *stored;
    record.note = note;
    store_.update(record);
}

// Moves a set holding just this id.
void ContentModel::editGroup(const Uuid& id, const std::optional<Uuid>& groupID) { store_.move({id}, groupID); }

void ContentModel::clearWebsiteData(const Uuid& id) { remover_.clearData(id); }

void ContentModel::closeEdit() {
    sheets_.close(Sheet::identityEdit);
    edit([](ScreenState& s) { s.editTarget.reset(); });
}

// ---- Group move and group manager -------------------------------------------

void ContentModel::moveSelected(const std::optional<Uuid>& groupID) {
    store_.move(state_.selectedIDs, groupID);
    closeGroupMove();
}

void ContentModel::closeGroupMove() { sheets_.close(Sheet::groupMove); }

void ContentModel::addGroup() { store_.addGroup(newGroupName(store_.groups().size()), kNewGroupColor); }

void ContentModel::renameGroup(const Uuid& groupID, const std::string& name) {
    const IdentityGroup* stored = findGroup(store_, groupID);
    if (!stored || stored->name == name) return;
    IdentityGroup record = *stored;
    record.name = name;
    store_.updateGroup(record);
}

// Converted with hexString, which drops alpha and truncates each component.
void ContentModel::recolorGroup(const Uuid& groupID, const Rgba& color) { recolorGroup(groupID, hexString(color)); }

void ContentModel::recolorGroup(const Uuid& groupID, const std::string& hex) {
    const IdentityGroup* stored = findGroup(store_, groupID);
    if (!stored) return;
    IdentityGroup record = *stored;
    record.color = hex;
    store_.updateGroup(record);
}

void ContentModel::removeGroup(const Uuid& groupID) {
    // An explicit copy is passed, so the argument does not point into the list the store is
    // changing.
    if (const IdentityGroup* stored = findGroup(store_, groupID)) store_.removeGroup(IdentityGroup(*stored));
}

void ContentModel::closeGroupManager() { sheets_.close(Sheet::groupManager); }

}  // namespace kivo
