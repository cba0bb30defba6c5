#pragma once
// The main screen's state and everything its controls and sheets do, without any widget:
// the widgets draw this and forward their events here. Identity and group data change only
// through the store's operations.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <sigc++/adaptors/track_obj.h>
#include <sigc++/signal.h>
#include <sigc++/trackable.h>

#include "browser/browser_bindings.h"
#include "browser/main_loop_tasks.h"
#include "model/records.h"
#include "ui/colors.h"
#include "ui/open_sheets.h"
#include "ui/kept_identities_setting.h"
#include "ui/screen_state.h"

namespace kivo {

class BatchSubmitModel;
class ClipboardText;
class DefaultsStore;
class ProfileStore;
class WebsiteDataRemover;

inline constexpr int kBatchCountMin = 1;
inline constexpr int kBatchCountMax = 200;

// The floating paste button's settings, kept in the defaults store.
namespace fabkeys {
inline constexpr const char* enabled = "kivobrowser.fab.enabled";
inline constexpr const char* x = "kivobrowser.fab.x";
inline constexpr const char* y = "kivobrowser.fab.y";
}  // namespace fabkeys

// "身份 01 … 身份 10" style first and last names the batch sheet promises.
std::pair<std::string, std::string> batchPreviewNames(const std::string& prefix, int count);
// "生成名称示例：<first> … <last>"
std::string batchPreviewText(const std::string& prefix, int count);
// The count the batch sheet's number field stands for once its text is typed: whole numbers
// (ASCII or full-width digits, spaces around them) are clamped to 1…200; any other text keeps
// `current`, the last valid count.
int batchCountFromText(std::string_view text, int current);
// "新分组 <groupCount + 1>"
std::string newGroupName(std::size_t groupCount);

inline constexpr const char* kEmptyClipboardMessage = "剪贴板是空的，请先复制地址文字";
inline constexpr const char* kPasteNotRecognisedSummary = "这段文字里没识别出地址字段，仍可原样粘贴到页面输入框。";

// One line on what the address parser finds in a clipboard text: "识别到：" with the name,
// the phone and the joined region and street, or the not-recognised note.
std::string pasteParsedSummary(std::string_view text);

inline constexpr const char* kAddressNotRecognisedMessage = "没识别出地址，请检查复制的内容";

// The shortcut that stands for the home address all identities share.
inline constexpr const char* kHomeShortcutID = "home";

// A text field's two-way link to stored text: `get` reads the current value, `set` stores
// what the user typed.
struct TextBinding {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};

class ContentModel {
public:
    // All three must outlive the model. `remover` deletes an identity's website data.
    ContentModel(ProfileStore& store, DefaultsStore& defaults, WebsiteDataRemover& remover);
    ContentModel(const ContentModel&) = delete;
    ContentModel& operator=(const ContentModel&) = delete;

    // Where paste actions read the clipboard; until set, the clipboard is always empty.
    // `clipboard` must outlive the model.
    void setClipboard(ClipboardText& clipboard) { clipboard_ = &clipboard; }

    ProfileStore& store() { return store_; }
    const ProfileStore& store() const { return store_; }
    DefaultsStore& defaults() { return defaults_; }
    WebsiteDataRemover& remover() { return remover_; }
    BrowserBindings& bindings() { return bindings_; }
    const ScreenState& state() const { return state_; }
    // Which sheets are open; their changes are also changes of the screen (signalChanged).
    OpenSheets& sheets() { return sheets_; }
    const OpenSheets& sheets() const { return sheets_; }
    // "在后台保留最近的身份".
    KeptIdentitiesSetting& keptIdentities() { return keptIdentities_; }

    // Changes of the screen state, for the widgets to redraw.
    sigc::signal<void()> signalChanged;

    // Runs `changed` after every change of the identities, groups or selection: the changes
    // that can alter which identity the screen shows and how; until `owner` is gone.
    void connectStoreChanged(std::function<void()> changed, sigc::trackable& owner);

    // Any other change of the state: the edit runs, then the widgets hear of it.
    template <class Edit> void edit(Edit&& change) {
        change(state_);
        signalChanged.emit();
    }

    // One address to many identities has a model of its own; its sheets find it here (none:
    // the feature is not built, its buttons are not shown).
    void setBatchSubmit(BatchSubmitModel* batch) { batchSubmit_ = batch; }
    BatchSubmitModel* batchSubmit() const { return batchSubmit_; }

    // ---- Main screen -----------------------------------------------------
    // The screen appears: with no selection, the first identity is selected.
    void appear();
    // The first identity whose id is the store's selection; null when none.
    const BrowserProfile* selectedProfile() const;
    void navigate();
    std::string hostText() const;
    void back();
    void reload();
    void forward();  // nothing without forward history
    void beginAddressEditing();
    // Return in the field: leave editing, drop focus, navigate.
    void submitAddress();
    void setAddressFocused(bool focused);
    // A result message (a page script's answer, a paste's report) opens the alert, or tells
    // its new text to the open one: every message is shown, also one equal to the last.
    void showResult(const std::string& message);
    void closeResultAlert();
    // A finished page of the identity the web view was built for.
    void saveLastURL(const Uuid& identity, const std::string& url);

    void setShowShortcuts(bool show);
    void setShowSettings(bool show);
    void setShowIdentities(bool show);
    void setShowAddresses(bool show);
    void setShowPasteConfirm(bool show);
    void setShowPastePreview(bool show);

    // Sends a command that runs a page script; its answer comes back as a result message.
    void sendPageScript(const NavCommand& command);

    // ---- Address book ----------------------------------------------------
    // Reads the clipboard: no text (or only white space) and text with neither phone nor
    // street report their message; otherwise the parsed address is appended and the
    // confirmation sheet opens for it.
    void pasteAndRecognise();
    // Appends a blank address labelled "公司"; it opens nothing.
    void addBlankAddress();
    // Removes the addresses at these list positions at once; positions past the end are
    // ignored.
    void deleteAddresses(const std::set<std::size_t>& positions);
    // A stored address's editor: replaces the first address with the edited one's id (none:
    // nothing changes); removes every address with the id; submits the address to the shop
    // and closes the address book.
    void saveAddress(const AddressEntry& edited);
    void deleteAddress(const Uuid& id);
    void applyAddress(const AddressEntry& address);
    // The confirmation sheet's address: the position of the first one whose id is
    // pasteTargetID; none when it is unset or gone.
    std::optional<std::size_t> pasteConfirmPosition() const;
    // Replaces the address at that position (none: nothing changes).
    void savePastedAddress(const AddressEntry& edited);
    // Submits the address now at that position and closes both sheets.
    void applyPastedAddress();

    // ---- Floating paste button -------------------------------------------
    // Reads the clipboard: its text opens the paste preview; no text reports an empty clipboard.
    void preparePastePreview();
    // Closes the settings, then reads the clipboard for the paste preview once the settings
    // sheet has left the screen.
    void openClipboardPreviewFromSettings();
    void setFabEnabled(bool enabled);
    // Back to the bottom-trailing corner.
    void resetFabPosition();
    // A drag of the button ended with translation (tx, ty) in a window of `width` × `height`:
    // a tap opens the paste preview, a move stores the new place at once.
    void endFabDrag(double tx, double ty, double width, double height);
    // The preview's "设置": closes the preview, then opens the settings.
    void openSettingsFromPastePreview();
    // The preview's "粘贴到输入框": closes it and sends the captured text to the page.
    void pasteFromPreview();

    // ---- Identity list ---------------------------------------------------
    void setIdentitySearch(const std::string& text);
    void toggleGroup(const Uuid& groupID);
    // A tap on a row: tick it in selection mode, else switch to it and close the list.
    void tapRow(const Uuid& id);
    void toggleTick(const Uuid& id);
    void editIdentity(const Uuid& id);
    void enterSelectionMode();
    void selectAllVisible();
    void deleteSelected();
    void cancelSelection();
    void openBatchCreate();
    void openGroupManager();
    void openGroupMove();
    void openSettingsFromList();

    // ---- Batch creation --------------------------------------------------
    void setBatchCount(int count);  // kept within 1 to 200
    void setBatchPrefix(const std::string& prefix);
    void setBatchGroup(const std::optional<Uuid>& groupID);
    // The pasted proxies (see batch_proxies.h); a refused list stops "创建" with its message.
    void setBatchProxies(const std::string& text);
    void cancelBatchCreate();
    void createBatch();

    // ---- Identity edit ---------------------------------------------------
    // Every keystroke is stored at once on the identity's current record.
    void editName(const Uuid& id, const std::string& name);
    void editNote(const Uuid& id, const std::string& note);
    void editGroup(const Uuid& id, const std::optional<Uuid>& groupID);
    void clearWebsiteData(const Uuid& id);
    void closeEdit();

    // ---- Group move and group manager ------------------------------------
    void moveSelected(const std::optional<Uuid>& groupID);
    void closeGroupMove();
    void addGroup();
    void renameGroup(const Uuid& groupID, const std::string& name);
    void recolorGroup(const Uuid& groupID, const Rgba& color);
    // The colour as stored text "#RRGGBB", as the colour picker gives it.
    void recolorGroup(const Uuid& groupID, const std::string& hex);
    void removeGroup(const Uuid& groupID);
    void closeGroupManager();

    // ---- Shortcuts and settings ------------------------------------------
    // Closes the shortcuts sheet, then loads the shortcut's address (the home address for
    // "home"): trimmed, with "https://" in front when it has no "://". An empty, blank or
    // unparsable address loads nothing.
    void openShortcut(const WebShortcut& shortcut);
    // The shortcut's address field: the home address for "home", else the stored shortcut's
    // url. Writes store the text as typed, on every keystroke.
    TextBinding bindingForShortcutURL(const WebShortcut& shortcut);
    // The shared home address field; every write goes through the store's setHomeURL.
    TextBinding homeBinding();
    // "用当前页" / "把当前页面设为主页": the address bar's trimmed text, unless it is empty
    // or the blank page.
    void useCurrentPage(const WebShortcut& shortcut);
    void useCurrentPageAsHome();
    // The shortcuts sheet's buttons; each closes the sheet.
    void shortcutsBack();
    void shortcutsForward();  // nothing without forward history
    void shortcutsClear();
    void openAddressesFromShortcuts();
    void openSettingsFromShortcuts();
    // "换一个随机 UA": a new pool user agent for the current identity.
    void drawRandomUserAgent();

private:
    ProfileStore& store_;
    DefaultsStore& defaults_;
    WebsiteDataRemover& remover_;
    BrowserBindings bindings_;
    ScreenState state_;
    OpenSheets sheets_;
    ClipboardText* clipboard_;
    KeptIdentitiesSetting keptIdentities_;
    BatchSubmitModel* batchSubmit_ = nullptr;
    MainLoopTasks tasks_;  // clipboard answers die with the model
};

}  // namespace kivo
