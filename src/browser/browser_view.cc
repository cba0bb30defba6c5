#include "browser/browser_view.h"

#include <webkit/webkit.h>

namespace kivo {

namespace {

constexpr double kLongPressSeconds = 0.5;

// A long press that runs alongside the page's own handling of the same touches and clicks.
void addLongPress(GtkWidget* web, Coordinator& coordinator) {
    GtkGesture* press = gtk_gesture_long_press_new();
    int systemMs = 500;
    g_object_get(gtk_widget_get_settings(web), "gtk-long-press-time", &systemMs, nullptr);
    gtk_gesture_long_press_set_delay_factor(GTK_GESTURE_LONG_PRESS(press),
                                            kLongPressSeconds * 1000.0 / std::max(systemMs, 1));
    gtk_gesture_single_set_touch_only(GTK_GESTURE_SINGLE(press), FALSE);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(press, "pressed", G_CALLBACK(+[](GtkGestureLongPress*, double x, double y, Coordinator* c) {
                         c->handleLongPress(x, y);
                     }),
                     &coordinator);
    gtk_widget_add_controller(web, GTK_EVENT_CONTROLLER(press));
}

}  // namespace

BrowserView::BrowserView(const BrowserProfile& profile, BrowserBindings& bindings, URLChangeHandler onURLChange,
                         WebEngine& engine)
    : identity_(profile.id), userAgent_(profile.userAgent), bindings_(bindings) {
    set_hexpand(true);
    set_vexpand(true);
    auto session = engine.sessions().get(profile.id);
    session->useProxy(storedProxyAddress(profile.proxy));  // before the first request
    webView_ = std::make_unique<KivoWebView>(session->networkSession(), profile.userAgent);
    append(*webView_);
    coordinator_ = std::make_unique<Coordinator>(bindings, std::move(onURLChange), engine, session);
    addLongPress(GTK_WIDGET(webView_->webView()), *coordinator_);
    coordinator_->attach(webView_.get());
    coordinator_->load(profile.launchURL());

    takeCommands();  // on screen from the start; its page state follows from its own load
    dropRequested_ = engine.signalDropViews().connect([this](const Uuid& id) {
        if (id == identity_) dropWebView();
    });
}

BrowserView::~BrowserView() {
    bindings_.command.release(commandKey_);
    dropRequested_.disconnect();
    dropWebView();
}

void BrowserView::putOnScreen() {
    if (onScreen()) return;
    coordinator_->setOnScreen(true);
    if (WebKitWebView* web = webView()) webkit_web_view_set_is_muted(web, FALSE);
    takeCommands();
}

void BrowserView::takeCommands() {
    // Runs a command sent while no view was on screen too.
    commandKey_ = bindings_.command.take([this](const NavCommand& command) { coordinator_->execute(command); });
}

void BrowserView::takeOffScreen() {
    if (!onScreen()) return;
    bindings_.command.release(commandKey_);
    commandKey_ = 0;
    coordinator_->setOnScreen(false);
    // A page in the background keeps running, as a background tab does, without sound.
    if (WebKitWebView* web = webView()) webkit_web_view_set_is_muted(web, TRUE);
}

void BrowserView::dropWebView() {
    if (!webView_) return;
    coordinator_->detach();
    remove(*webView_);
    webView_.reset();  // the web view and its web process end here
}

}  // namespace kivo
