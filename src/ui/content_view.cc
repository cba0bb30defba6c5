#include "ui/content_view.h"

#include <glib.h>

#include "browser/web_engine.h"
#include "model/profile_store.h"
#include "ui/content_model.h"

namespace kivo {

ContentView::ContentView(ContentModel& model, WebEngine& engine)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), model_(model), engine_(engine), webArea_(Gtk::Orientation::VERTICAL, 0),
      hint_(kNoIdentityHint), pasteFab_(model), toolbar_(model) {
    add_css_class("kivo-toolbar");
    progress_.add_css_class("kivo-progress");
    progress_.set_size_request(-1, 2);
    hint_.add_css_class("kivo-hint");
    hint_.set_vexpand(true);
    hint_.set_valign(Gtk::Align::CENTER);
    hint_.set_wrap(true);
    hint_.set_justify(Gtk::Justification::CENTER);
    webArea_.set_vexpand(true);
    webArea_.set_hexpand(true);
    webArea_.append(hint_);
    webOverlay_.set_child(webArea_);
    pasteFab_.placeOver(webOverlay_);

    append(progress_);
    notices_ = std::make_unique<NoticeOverlay>(webOverlay_, model_.bindings());
    append(*notices_);
    append(toolbar_);

    auto& b = model_.bindings();
    b.isLoading.signalChanged().connect(sigc::track_obj([this] { refreshProgress(); }, *this));
    b.progress.signalChanged().connect(sigc::track_obj([this] { refreshProgress(); }, *this));
    model_.connectStoreChanged(
        [this] {
            // A changed proxy applies from each identity's next request, the one on screen too.
            engine_.sessions().followProxies(model_.store().profiles());
            showSelectedIdentity();
        },
        *this);
    // Once per spell of failing writes, including one that began while the store loaded.
    const auto writesFailing = [this](bool failing) {
        if (!failing) return;
        g_warning("Settings could not be written and will be written again: %s",
                  model_.store().lastWriteError().c_str());
        notices_->showNotice(kWritesFailingNotice);
    };
    model_.store().signalWritesFailing.connect(sigc::track_obj(writesFailing, *this));
    if (model_.store().writesFailing()) writesFailing(true);
    model_.appear();
    showSelectedIdentity();
    refreshProgress();
}

ContentView::~ContentView() {
    if (browser_) webArea_.remove(*browser_);
    browser_.reset();
}

void ContentView::refresh() {
    toolbar_.refresh();
    pasteFab_.refresh(browser_ != nullptr);
}

void ContentView::refreshProgress() {
    const auto& b = model_.bindings();
    progress_.set_visible(b.isLoading.get());
    progress_.set_fraction(b.progress.get());
}

void ContentView::showSelectedIdentity() {
    const BrowserProfile* selected = model_.selectedProfile();
    if (browser_ && selected && browser_->identity() == selected->id) return;
    if (!browser_ && !selected) return;
    if (browser_) {
        webArea_.remove(*browser_);
        browser_.reset();  // the old identity's web view ends here
    }
    hint_.set_visible(selected == nullptr);
    pasteFab_.refresh(selected != nullptr);
    if (!selected) return;
    // The identity is fixed now, so a late report still goes to the one that showed the page.
    const Uuid identity = selected->id;
    auto onURLChange = [this, identity](const std::string& url) {
        tasks_.post([this, identity, url] { model_.saveLastURL(identity, url); });
    };
    browser_ = std::make_unique<BrowserView>(*selected, model_.bindings(), onURLChange, engine_);
    webArea_.append(*browser_);
}

}  // namespace kivo
