#include "app/kivo_browser_app.h"

#include <adwaita.h>

#include "browser/browser_data_remover.h"
#include "browser/gl_renderer_probe.h"
#include "browser/identity_views.h"
#include "browser/web_engine.h"
#include "model/defaults_store.h"
#include "model/profile_store.h"
#include "ui/batch_submit_feature.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/main_window.h"
#include "ui/widget_support.h"

namespace kivo {

Glib::RefPtr<KivoBrowserApp> KivoBrowserApp::create(AppPaths paths) {
    return Glib::make_refptr_for_instance(new KivoBrowserApp(std::move(paths)));
}

KivoBrowserApp::KivoBrowserApp(AppPaths paths)
    : Gtk::Application(kApplicationID, Gio::Application::Flags::DEFAULT_FLAGS), paths_(std::move(paths)) {}

KivoBrowserApp::~KivoBrowserApp() = default;

void KivoBrowserApp::on_startup() {
    Gtk::Application::on_startup();
    // How to draw is settled before the web engine and the first window exist.
    chooseRenderingAtStart();
    // Made once, in the primary instance only; everything loads before the first screen.
    defaults_ = std::make_unique<DefaultsStore>(paths_.defaultsFile);
    engine_ = std::make_unique<WebEngine>(paths_);
    remover_ = std::make_unique<BrowserDataRemover>(*engine_);
    store_ = std::make_unique<ProfileStore>(*defaults_, *remover_);
    model_ = std::make_unique<ContentModel>(*store_, *defaults_, *remover_);
    // The selected identity's page starts loading now: its web process starts while the
    // styles and the window are built.
    firstViews_ = ContentView::makeIdentityViews(*model_, *engine_);
    adw_init();
    installAppStyles();
    // The installed app icon in title bars and task switchers.
    Gtk::Window::set_default_icon_name(kApplicationID);
    batchSubmit_ = std::make_unique<BatchSubmitFeature>(*store_, *defaults_, *engine_, *model_);
    clipboard_ = std::make_unique<DisplayClipboardText>();
    model_->setClipboard(*clipboard_);
}

void KivoBrowserApp::on_activate() {
    if (!window_) {
        window_ = std::make_unique<MainWindow>(*model_, *engine_, std::move(firstViews_));
        add_window(*window_);
        // Closing the window quits; the window itself goes at shutdown, in order with the
        // store and the engine (GTK destroying it first left a dead window behind).
        window_->signal_close_request().connect(
            [this] {
                quit();
                return true;
            },
            false);
    }
    window_->present();
}

void KivoBrowserApp::on_shutdown() {
    // Nothing is pending: every change was written when it was made.
    if (window_) remove_window(*window_);
    window_.reset();
    firstViews_.reset();
    batchSubmit_.reset();
    model_.reset();
    clipboard_.reset();
    store_.reset();
    remover_.reset();
    engine_.reset();
    defaults_.reset();
    Gtk::Application::on_shutdown();
}

}  // namespace kivo
