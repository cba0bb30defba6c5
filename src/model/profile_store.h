#pragma once
// The one place where identities, groups, shortcuts, addresses, the shared home
// address and the selection live while the app runs. Observers are told after each
// change of a published property, once its change hook has run: every change except to
// `profiles` is written at once by that hook, `profiles` by persist(). A document whose
// write fails is kept in memory and written again, as it is then, with the next write
// that goes through.
#include <optional>
#include <set>
#include <sigc++/signal.h>
#include <string>
#include <vector>

#include "model/defaults_store.h"
#include "model/records.h"
#include "model/website_data_remover.h"

namespace kivo {

enum class StoreProperty { profiles, groups, homeURL, shortcuts, selectedID, addresses };

namespace storekeys {
inline constexpr const char* home = "kivobrowser.home.v1";
inline constexpr const char* profiles = "kivobrowser.profiles.v1";
inline constexpr const char* groups = "kivobrowser.groups.v1";
inline constexpr const char* shortcuts = "kivobrowser.shortcuts.v1";
inline constexpr const char* selected = "kivobrowser.selected.v1";
inline constexpr const char* addresses = "kivobrowser.addresses.v1";
}  // namespace storekeys

// A stored home address equal to this counts as unset.
inline constexpr const char* kPlaceholderHomeURL = "https://example.com";
inline constexpr const char* kUngroupedName = "未分组";

class ProfileStore {
public:
    // Loads everything from `defaults`; never fails. `remover` deletes the website
    // data of removed identities; both must outlive the store.
    ProfileStore(DefaultsStore& defaults, WebsiteDataRemover& remover);
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // ---- Published properties -------------------------------------------
    const std::vector<BrowserProfile>& profiles() const { return profiles_; }
    const std::vector<IdentityGroup>& groups() const { return groups_; }
    const std::string& homeURL() const { return homeURL_; }
    const std::vector<WebShortcut>& shortcuts() const { return shortcuts_; }
    const std::optional<Uuid>& selectedID() const { return selectedID_; }
    const std::vector<AddressEntry>& addresses() const { return addresses_; }

    // Whole assignments. Each one notifies and runs the property's change hook
    // (`profiles` has none: it is written by persist()).
    void setProfiles(std::vector<BrowserProfile> list);
    void setGroups(std::vector<IdentityGroup> list);
    void assignHomeURL(std::string url);
    void setShortcuts(std::vector<WebShortcut> list);
    void setSelectedID(std::optional<Uuid> id);
    void setAddresses(std::vector<AddressEntry> list);

    // In-place edits, one notification and one hook run per call.
    template <class Edit> void editProfiles(Edit&& edit) { change(StoreProperty::profiles, [&] { edit(profiles_); }); }
    template <class Edit> void editShortcuts(Edit&& edit) { change(StoreProperty::shortcuts, [&] { edit(shortcuts_); }); }
    template <class Edit> void editAddresses(Edit&& edit) { change(StoreProperty::addresses, [&] { edit(addresses_); }); }

    // Writes the identities document.
    void persist();

    // ---- Operations ------------------------------------------------------
    void saveLastURL(const Uuid& id, const std::string& url);
    void update(const BrowserProfile& profile);
    void setHomeURL(const std::string& url);
    std::string groupName(const std::optional<Uuid>& groupID) const;
    void remove(const std::set<Uuid>& ids);
    void touch(const Uuid& id);
    std::vector<BrowserProfile> addProfiles(int count, const std::optional<Uuid>& groupID,
                                            const std::string& prefix, const std::string& note);
    void move(const std::set<Uuid>& ids, const std::optional<Uuid>& groupID);
    void updateGroup(const IdentityGroup& group);
    void removeGroup(const IdentityGroup& group);
    void addGroup(const std::string& name, const std::string& color);

    // The identity with the id, first in list order; null when none.
    const BrowserProfile* profile(const Uuid& id) const;

    // ---- Observation -----------------------------------------------------
    sigc::signal<void(StoreProperty)> signalDidChange;

    // Whether some document's last write failed and it still waits to be written.
    bool writesFailing() const { return !unwritten_.empty(); }
    // The keys of those documents.
    const std::set<std::string>& unwrittenKeys() const { return unwritten_; }
    // Emitted with true when a write fails while none was failing, and with false once
    // every document whose write failed has been written.
    sigc::signal<void(bool)> signalWritesFailing;
    // Why the last failed write failed, in the database's words.
    const std::string& lastWriteError() const { return defaults_.lastWriteError(); }

private:
    template <class Mutate>
    void change(StoreProperty property, Mutate&& mutate) {
        mutate();
        runHook(property);
        signalDidChange.emit(property);
    }
    void runHook(StoreProperty property);
    // Writes the document under `key` from its value in memory; true when it was stored.
    bool writeDocument(const std::string& key);
    // Writes one document and, when that goes through, every document still unwritten.
    void write(const char* key);
    void load();
    // Keeps a copy of a stored document that cannot be used, before it is replaced.
    void keepDamagedCopy(const char* key);
    int indexOf(const Uuid& id) const;

    DefaultsStore& defaults_;
    WebsiteDataRemover& remover_;

    std::vector<BrowserProfile> profiles_;
    std::vector<IdentityGroup> groups_;
    std::string homeURL_ = kBlankPage;
    std::vector<WebShortcut> shortcuts_;
    std::optional<Uuid> selectedID_;
    std::vector<AddressEntry> addresses_;
    std::set<std::string> unwritten_;  // keys whose last write failed
};

}  // namespace kivo
