#pragma once
// The widget the main screen shows for an identity: one web view built for that identity.
// While on screen it runs the commands set on the `command` binding and reports page state
// through the other bindings; a view kept in the background keeps its page running, silent,
// and reaches neither.
#include <memory>

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include "browser/browser_bindings.h"
#include "browser/coordinator.h"
#include "browser/kivo_web_view.h"
#include "browser/web_engine.h"
#include "model/records.h"

namespace kivo {

class BrowserView : public Gtk::Box {
public:
    // `bindings` and `engine` must outlive the view. Opens the identity's launch page.
    BrowserView(const BrowserProfile& profile, BrowserBindings& bindings, URLChangeHandler onURLChange,
                WebEngine& engine);
    ~BrowserView() override;

    const Uuid& identity() const { return identity_; }
    // The user agent the web view was built with (later changes need a new view).
    const std::string& userAgent() const { return userAgent_; }

    // On screen (as built): commands and bindings reach this view, its page state is
    // published at once and it plays sound. Off screen: neither, and it is muted.
    void putOnScreen();
    void takeOffScreen();
    bool onScreen() const { return commandKey_ != 0; }
    Coordinator& coordinator() { return *coordinator_; }

    // The engine's view; null once the identity's data was removed under it.
    WebKitWebView* webView() const { return webView_ ? webView_->webView() : nullptr; }
    KivoWebView* kivoWebView() const { return webView_.get(); }

private:
    void takeCommands();
    void dropWebView();

    Uuid identity_;
    std::string userAgent_;
    BrowserBindings& bindings_;
    std::unique_ptr<KivoWebView> webView_;
    std::unique_ptr<Coordinator> coordinator_;
    int commandKey_ = 0;  // this view's hold on the command channel
    sigc::connection dropRequested_;
};

}  // namespace kivo
