#include "ui/main_window.h"

#include <utility>

#include <adwaita.h>
#include <glibmm/main.h>
#include <gtkmm/shortcutcontroller.h>

#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/identity_list_sheet.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/sheet_host.h"

namespace kivo {

MainWindow::MainWindow(ContentModel& model, WebEngine& engine, std::unique_ptr<IdentityViews> views)
    : model_(model), content_(std::make_unique<ContentView>(model, engine, std::move(views))) {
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
    model_.signalChanged.connect(sigc::track_obj(
        [this] {
            content_->refresh();
            syncAlert();
        },
        *this, *content_));
    sheets_ = std::make_unique<SheetHost>(*this, model_);
    syncAlert();
    bindKeys();
    // The identity list is built ahead of its first opening, so that it is as quick as the
    // later ones: after the first frame, when nothing else (the first page's start among it)
    // waits on the main loop.
    add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
        Glib::signal_idle().connect_once(sigc::mem_fun(*this, &MainWindow::prepareIdentityList), Glib::PRIORITY_LOW);
        return false;  // once
    });
}

MainWindow::~MainWindow() {
    unset_child();
    if (GtkWidget* leaving = std::exchange(alert_, nullptr)) gtk_window_destroy(GTK_WINDOW(leaving));
    sheets_.reset();
}

void MainWindow::prepareIdentityList() { sheets_->prepare(Sheet::identities); }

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
                model_.sheets().open(Sheet::keyboardShortcuts);
            else
                runKeyCommand(command, model_);
            return true;
        });
        for (std::string_view accelerator : acceleratorsOf(shortcut))
            keys->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(std::string(accelerator)), action));
    }
    add_controller(keys);
}

IdentityListSheet* MainWindow::identityList() const {
    return dynamic_cast<IdentityListSheet*>(sheet(Sheet::identities));
}

SheetWindow* MainWindow::sheet(Sheet which) const { return sheets_->window(which); }

void MainWindow::syncAlert() {
    const bool wanted = model_.state().showAddressResult;
    const std::string& message = model_.state().resultMessage;
    if (wanted && alert_) {
        // A new answer while the alert is up: it says the newest.
        adw_message_dialog_set_body(ADW_MESSAGE_DIALOG(alert_), message.c_str());
    } else if (wanted) {
        alert_ = adw_message_dialog_new(GTK_WINDOW(gobj()), "操作结果", message.c_str());
        adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(alert_), "ok", "好");
        adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(alert_), "ok");
        g_signal_connect(alert_, "response", G_CALLBACK(+[](AdwMessageDialog* dialog, const char*, MainWindow* self) {
                             // A button or Escape closes the dialog after answering; an answer
                             // given otherwise hides it, so the next answer is the only one shown.
                             gtk_widget_set_visible(GTK_WIDGET(dialog), false);
                             self->alert_ = nullptr;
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
