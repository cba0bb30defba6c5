#include "ui/main_window.h"

#include <functional>
#include <map>
#include <string>

#include <adwaita.h>
#include <gtkmm/shortcutcontroller.h>

#include "ui/address_book_sheet.h"
#include "ui/batch_create_sheet.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/group_manager_sheet.h"
#include "ui/group_move_sheet.h"
#include "ui/identity_edit_sheet.h"
#include "ui/identity_list_sheet.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/keyboard_shortcuts_sheet.h"
#include "ui/paste_confirm_sheet.h"
#include "ui/paste_preview_sheet.h"
#include "ui/settings_sheet.h"
#include "ui/shortcuts_sheet.h"

namespace kivo {

// Each open sheet by name. A sheet leaving is hidden at once and destroyed on a later turn,
// as the click that closed it may still be running inside it.
struct MainWindow::Sheets {
    std::map<std::string, std::unique_ptr<SheetWindow>> open;
    // The identity list between openings, hidden: building its window and rows costs more
    // than a frame with thousands of identities, showing it again does not.
    std::unique_ptr<IdentityListSheet> keptList;
};

MainWindow::MainWindow(ContentModel& model, WebEngine& engine, std::unique_ptr<IdentityViews> views)
    : model_(model), content_(std::make_unique<ContentView>(model, engine, std::move(views))),
      sheets_(std::make_unique<Sheets>()) {
    set_title("KivoBrowser");
    set_default_size(kDefaultWidth, kDefaultHeight);
    set_size_request(kMinimumWidth, -1);
    set_child(*content_);
    property_default_width().signal_changed().connect(
        [this] {
            int width = kDefaultWidth;
            int height = kDefaultHeight;
            get_default_size(width, height);
            content_->toolbar().fitToWindowWidth(width > 0 ? width : kDefaultWidth);
        });
    stateChanged_ = model_.signalChanged.connect([this] {
        content_->refresh();
        sync();
    });
    sync();
    bindKeys();
    // The identity list is built once the first page has had its start, so that its first
    // opening is as quick as the later ones.
    signal_map().connect([this] {
        tasks_.postAfter(std::chrono::milliseconds(800), [this] {
            if (sheets_->keptList || sheet("identities")) return;
            sheets_->keptList = std::make_unique<IdentityListSheet>(*this, model_);
            gtk_widget_realize(GTK_WIDGET(sheets_->keptList->gobj()));
        });
    });
}

MainWindow::~MainWindow() {
    stateChanged_.disconnect();
    unset_child();
    if (alert_) gtk_window_destroy(GTK_WINDOW(alert_));
    keyboardShortcuts_.reset();
    // Sheets over the list and over the address book go before them.
    for (const char* name : {"batch", "groupManager", "groupMove", "edit", "pasteConfirm"}) sheets_->open.erase(name);
    sheets_->open.clear();
    sheets_->keptList.reset();
}

void MainWindow::bindKeys() {
    auto keys = Gtk::ShortcutController::create();
    // Before the page sees them, as in other browsers.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    for (const KeyboardShortcut& shortcut : kKeyboardShortcuts) {
        const KeyCommand command = shortcut.command;
        auto action = Gtk::CallbackAction::create([this, command](Gtk::Widget&, const Glib::VariantBase&) {
            if (command == KeyCommand::quit)
                close();  // the app quits when its window closes
            else if (command == KeyCommand::showShortcuts)
                showKeyboardShortcuts();
            else
                runKeyCommand(command, model_);
            return true;
        });
        for (std::string_view accelerator : acceleratorsOf(shortcut))
            keys->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(std::string(accelerator)), action));
    }
    add_controller(keys);
}

void MainWindow::closeLater(std::unique_ptr<SheetWindow> leaving) {
    // Hidden now, destroyed on a later turn: the click that closed it may still be running in it.
    leaving->set_visible(false);
    tasks_.post([leaving = std::shared_ptr<SheetWindow>(std::move(leaving))] {});
}

void MainWindow::showKeyboardShortcuts() {
    if (keyboardShortcuts_) return;
    keyboardShortcuts_ = std::make_unique<KeyboardShortcutsSheet>(*this, [this] {
        if (keyboardShortcuts_) closeLater(std::move(keyboardShortcuts_));
    });
    keyboardShortcuts_->present();
}

IdentityListSheet* MainWindow::identityList() const {
    return dynamic_cast<IdentityListSheet*>(sheet("identities"));
}

SheetWindow* MainWindow::sheet(const char* name) const {
    auto it = sheets_->open.find(name);
    return it == sheets_->open.end() ? nullptr : it->second.get();
}

void MainWindow::sync() {
    const ScreenState& s = model_.state();
    auto& open = sheets_->open;
    auto show = [&](const char* name, bool wanted, const std::function<SheetWindow*(Gtk::Window&)>& make,
                    Gtk::Window* over = nullptr) {
        auto it = open.find(name);
        if (wanted && it == open.end()) {
            SheetWindow* made = make(over ? *over : static_cast<Gtk::Window&>(*this));
            open.emplace(name, std::unique_ptr<SheetWindow>(made));
            made->present();
        } else if (!wanted && it != open.end()) {
            std::unique_ptr<SheetWindow> leaving = std::move(it->second);
            open.erase(it);
            closeLater(std::move(leaving));
        }
    };
    ContentModel& m = model_;
    show("shortcuts", s.showShortcuts, [&](Gtk::Window& p) { return new ShortcutsSheet(p, m); });
    show("settings", s.showSettings, [&](Gtk::Window& p) { return new SettingsSheet(p, m); });
    show("pastePreview", s.showPastePreview, [&](Gtk::Window& p) { return new PastePreviewSheet(p, m); });
    // The confirmation of a pasted address stacks over the address book: it opens after the
    // book and closes before it.
    const bool addressesOpen = s.showAddresses;
    auto pasteConfirm = [&] {
        show("pasteConfirm", addressesOpen && s.showPasteConfirm,
             [&](Gtk::Window& p) { return new PasteConfirmSheet(p, m); }, sheet("addresses"));
    };
    if (addressesOpen) {
        show("addresses", true, [&](Gtk::Window& p) { return new AddressBookSheet(p, m); });
        pasteConfirm();
    } else {
        pasteConfirm();
        show("addresses", false, {});
    }

    // The list's own sheets stack over it: the list opens before them and closes after them.
    const bool listOpen = s.showIdentities;
    auto listSheets = [&] {
        Gtk::Window* list = sheet("identities");
        show("batch", listOpen && s.showBatchCreate, [&](Gtk::Window& p) { return new BatchCreateSheet(p, m); }, list);
        show("groupManager", listOpen && s.showGroupManager,
             [&](Gtk::Window& p) { return new GroupManagerSheet(p, m); }, list);
        show("groupMove", listOpen && s.showGroupMove, [&](Gtk::Window& p) { return new GroupMoveSheet(p, m); },
             list);
        show("edit", listOpen && s.editTarget.has_value(),
             [&](Gtk::Window& p) { return new IdentityEditSheet(p, m, s.editTarget->id); }, list);
    };
    auto showList = [&](bool wanted) {
        auto it = open.find("identities");
        if (wanted && it == open.end()) {
            std::unique_ptr<IdentityListSheet> list = std::move(sheets_->keptList);
            if (list)
                list->reopen();
            else
                list = std::make_unique<IdentityListSheet>(*this, m);
            IdentityListSheet& shown = *list;
            open.emplace("identities", std::move(list));
            shown.present();
        } else if (!wanted && it != open.end()) {
            it->second->set_visible(false);
            sheets_->keptList.reset(static_cast<IdentityListSheet*>(it->second.release()));
            open.erase(it);
        }
    };
    if (listOpen) {
        showList(true);
        listSheets();
    } else {
        listSheets();
        showList(false);
    }
    syncAlert();
}

void MainWindow::syncAlert() {
    const bool wanted = model_.state().showAddressResult;
    if (wanted && !alert_) {
        alert_ = adw_message_dialog_new(GTK_WINDOW(gobj()), "操作结果", model_.bindings().addressResult.get().c_str());
        adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(alert_), "ok", "好");
        adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(alert_), "ok");
        g_signal_connect(alert_, "response", G_CALLBACK(+[](AdwMessageDialog*, const char*, MainWindow* self) {
                             self->alert_ = nullptr;  // the dialog closes itself after answering
                             self->model_.closeResultAlert();
                         }),
                         this);
        gtk_window_present(GTK_WINDOW(alert_));
    } else if (!wanted && alert_) {
        GtkWidget* leaving = alert_;
        alert_ = nullptr;
        gtk_window_destroy(GTK_WINDOW(leaving));
    }
}

}  // namespace kivo
