/*
 * Opens and closes sheet windows to match the model's set of open sheets. A constexpr table gives
 * each sheet its parent sheet, whether its window is kept hidden between openings, and how to
 * build it. sync runs on each change of the open set: it first hides every sheet no longer wanted,
 * children before parents, then shows the wanted ones, parents before children. Windows are owned
 * by shown_ while visible and by kept_ while hidden for reuse; the others are destroyed a turn
 * after they hide.
 */
#include "ui/sheet_host.h"

#include <iterator>
#include <optional>

#include "ui/address_book_sheet.h"
#include "ui/batch_create_sheet.h"
#include "ui/batch_submit_sheets.h"
#include "ui/content_model.h"
#include "ui/group_manager_sheet.h"
#include "ui/group_move_sheet.h"
#include "ui/identity_edit_sheet.h"
#include "ui/identity_list_sheet.h"
#include "ui/keyboard_shortcuts_sheet.h"
#include "ui/paste_confirm_sheet.h"
#include "ui/paste_preview_sheet.h"
#include "ui/settings_sheet.h"
#include "ui/shortcuts_sheet.h"

namespace kivo {

struct SheetHost::Row {
    Sheet sheet;
    std::optional<Sheet> parent;  // the sheet it stacks over; none: the main window
    // Kept sheets can also be built ahead of time by prepare.
    bool kept;                    // hidden, not destroyed, between openings
    // May return null when the sheet has nothing to show; the sheet is then not shown.
    std::unique_ptr<SheetWindow> (*make)(Gtk::Window& parent, ContentModel& model);
};

namespace {

template <class Window> std::unique_ptr<SheetWindow> makeSheet(Gtk::Window& parent, ContentModel& model) {
    return std::make_unique<Window>(parent, model);
}

// The sheets of one address to many identities draw a model of their own.
template <class Window> std::unique_ptr<SheetWindow> makeBatchSheet(Gtk::Window& parent, ContentModel& model) {
    // Without a batch submit model there is nothing to show, and the sheet stays unshown.
    if (!model.batchSubmit()) return nullptr;
    return std::make_unique<Window>(parent, *model.batchSubmit());
}

// Every sheet, in the order of Sheet; a sheet's parent comes before it.
constexpr SheetHost::Row kSheets[] = {
    // Building the identity list's window and rows costs more than a frame with thousands of
    // identities; showing it again does not.
    {Sheet::identities, std::nullopt, true, makeSheet<IdentityListSheet>},
    {Sheet::batchCreate, Sheet::identities, false, makeSheet<BatchCreateSheet>},
    {Sheet::groupManager, Sheet::identities, false, makeSheet<GroupManagerSheet>},
    {Sheet::groupMove, Sheet::identities, false, makeSheet<GroupMoveSheet>},
    {Sheet::identityEdit, Sheet::identities, false,
     [](Gtk::Window& parent, ContentModel& model) -> std::unique_ptr<SheetWindow> {
         // Without an edit target no window is built, even while the model lists the sheet as
         // open.
         if (!model.state().editTarget) return nullptr;
         return std::make_unique<IdentityEditSheet>(parent, model, model.state().editTarget->id);
     }},
    {Sheet::addresses, std::nullopt, false, makeSheet<AddressBookSheet>},
    {Sheet::pasteConfirm, Sheet::addresses, false, makeSheet<PasteConfirmSheet>},
    {Sheet::shortcuts, std::nullopt, false, makeSheet<ShortcutsSheet>},
    {Sheet::settings, std::nullopt, false, makeSheet<SettingsSheet>},
    {Sheet::pastePreview, std::nullopt, false, makeSheet<PastePreviewSheet>},
    {Sheet::keyboardShortcuts, std::nullopt, false,
     [](Gtk::Window& parent, ContentModel& model) -> std::unique_ptr<SheetWindow> {
         return std::make_unique<KeyboardShortcutsSheet>(
             parent, [&model] { model.sheets().close(Sheet::keyboardShortcuts); });
     }},
    {Sheet::batchPicker, Sheet::pasteConfirm, false, makeBatchSheet<BatchPickerSheet>},
    {Sheet::batchProgress, std::nullopt, false, makeBatchSheet<BatchProgressSheet>},
    {Sheet::batchLog, std::nullopt, false, makeBatchSheet<BatchLogSheet>},
};

// Row i must be sheet i, so that rowOf can index by the enum. Each parent must come earlier, so
// that the forward and reverse passes of sync meet parents before or after their children. The row
// count must end exactly at batchLog.
constexpr bool tableFollowsTheEnum() {
    for (std::size_t i = 0; i < std::size(kSheets); ++i) {
        if (static_cast<std::size_t>(kSheets[i].sheet) != i) return false;
        if (kSheets[i].parent && static_cast<std::size_t>(*kSheets[i].parent) >= i) return false;
    }
    return static_cast<std::size_t>(Sheet::batchLog) + 1 == std::size(kSheets);
}
static_assert(tableFollowsTheEnum(), "one row per sheet, in the order of Sheet, parents first");

const SheetHost::Row& rowOf(Sheet sheet) { return kSheets[static_cast<std::size_t>(sheet)]; }

}  // namespace

SheetHost::SheetHost(Gtk::Window& main, ContentModel& model) : main_(main), model_(model) {
    model_.sheets().signalChanged.connect(sigc::mem_fun(*this, &SheetHost::sync));
    sync();
}

SheetHost::~SheetHost() {
    // Sheets over other sheets go before them.
    for (auto row = std::rbegin(kSheets); row != std::rend(kSheets); ++row) {
        shown_.erase(row->sheet);
        kept_.erase(row->sheet);
    }
}

SheetWindow* SheetHost::window(Sheet sheet) const {
    auto it = shown_.find(sheet);
    return it == shown_.end() ? nullptr : it->second.get();
}

// Example: batchPicker needs pasteConfirm, which needs addresses; closing addresses hides all
// three even if the other two are still open in the model.
bool SheetHost::wanted(Sheet sheet) const {
    if (!model_.sheets().isOpen(sheet)) return false;
    const Row& row = rowOf(sheet);
    return !row.parent || wanted(*row.parent);
}

void SheetHost::sync() {
    // Reverse order hides a child before its parent; the forward pass then builds each parent
    // before a child needs it as its window parent.
    for (auto row = std::rbegin(kSheets); row != std::rend(kSheets); ++row)
        if (!wanted(row->sheet)) hide(*row);
    for (const Row& row : kSheets)
        if (wanted(row.sheet)) show(row);
}

std::unique_ptr<SheetWindow> SheetHost::make(const Row& row, Gtk::Window& parent) {
    std::unique_ptr<SheetWindow> made = row.make(parent, model_);
    if (!made) return nullptr;
    // Reported on the next turn: what waited for the sheet may open other sheets.
    made->signal_hide().connect([this, sheet = row.sheet] { tasks_.post([this, sheet] { model_.sheets().left(sheet); }); });
    return made;
}

void SheetHost::show(const Row& row) {
    // Already visible: repeated syncs don't build or present it again.
    if (shown_.count(row.sheet)) return;
    Gtk::Window* parent = &main_;
    if (row.parent) parent = window(*row.parent);
    // The parent sheet is wanted but has no window, because its builder returned null, so the
    // child is not shown either.
    if (!parent) return;
    std::unique_ptr<SheetWindow> sheet;
    if (auto kept = kept_.find(row.sheet); kept != kept_.end()) {
        sheet = std::move(kept->second);
        kept_.erase(kept);
        // A kept window keeps the parent it was built with. Only identities is kept, and it has no
        // parent sheet, so that parent is always main_.
        sheet->reopen();
    } else {
        sheet = make(row, *parent);
    }
    if (!sheet) return;
    SheetWindow& shown = *sheet;
    shown_.emplace(row.sheet, std::move(sheet));
    shown.present();
}

void SheetHost::hide(const Row& row) {
    auto it = shown_.find(row.sheet);
    if (it == shown_.end()) return;
    std::unique_ptr<SheetWindow> leaving = std::move(it->second);
    shown_.erase(it);
    // Hiding fires the handler connected in make, so the model hears left(sheet) on the next turn,
    // whether the window is kept or dropped.
    leaving->set_visible(false);
    if (row.kept) {
        kept_[row.sheet] = std::move(leaving);
        return;
    }
    // Destroyed on a later turn: the click that closed it may still be running in it.
    tasks_.post([leaving = std::shared_ptr<SheetWindow>(std::move(leaving))] {});
}

void SheetHost::prepare(Sheet sheet) {
    const Row& row = rowOf(sheet);
    // Only kept top-level sheets that exist nowhere yet are built ahead; every other call returns
    // without doing anything.
    if (!row.kept || row.parent || shown_.count(sheet) || kept_.count(sheet)) return;
    std::unique_ptr<SheetWindow> made = make(row, main_);
    if (!made) return;
    // Realizing creates the window's native resources now, while it stays hidden in kept_, so the
    // first show has less to do.
    gtk_widget_realize(GTK_WIDGET(made->gobj()));
    kept_.emplace(sheet, std::move(made));
}

}  // namespace kivo
