/*
 * Builds the main screen: a thin progress line, then the web area holding the no-identity hint and
 * the identity views, then the bottom toolbar. The web area sits in an overlay that carries the
 * paste button, and a notice overlay wraps it. The model's loading bindings drive the progress
 * line. Each store change re-applies proxies and runs showSelectedIdentity, which switches the
 * identity views to the selected profile and drops stale kept views. The identity views can be
 * made before the window by makeIdentityViews, and the constructor makes them itself when given
 * none.
 */
#include "ui/content_view.h"

#include <glib.h>

#include "browser/web_engine.h"
#include "model/profile_store.h"
#include "ui/content_model.h"

namespace kivo {

// The views get the model's bindings, the engine, a callback that saves each identity's last URL,
// and the current kept count. Their kept capacity then follows every later change to that count.
std::unique_ptr<IdentityViews> ContentView::makeIdentityViews(ContentModel& model, WebEngine& engine) {
    auto views = std::make_unique<IdentityViews>(
        model.bindings(), engine, [&model](const Uuid& identity, const std::string& url) { model.saveLastURL(identity, url); },
        model.keptIdentities().count());
    // Ends with the views.
    model.keptIdentities().signalChanged.connect(
        sigc::track_obj([v = views.get()](int k) { v->setKeptCapacity(k); }, *views));
    model.appear();
    if (const BrowserProfile* selected = model.selectedProfile()) views->show(*selected);
    return views;
}

// views_ is declared before pasteFab_ and toolbar_, so it is built (or moved in) before them.
ContentView::ContentView(ContentModel& model, WebEngine& engine, std::unique_ptr<IdentityViews> views)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), model_(model), engine_(engine), webArea_(Gtk::Orientation::VERTICAL, 0),
      hint_(kNoIdentityHint), views_(views ? std::move(views) : makeIdentityViews(model, engine)), pasteFab_(model),
      toolbar_(model) {
    add_css_class("kivo-toolbar");
    progress_.add_css_class("kivo-progress");
    // Width -1 keeps the natural width, and the height of 2 makes the bar a thin line.
    progress_.set_size_request(-1, 2);
    hint_.add_css_class("kivo-hint");
    hint_.set_vexpand(true);
    hint_.set_valign(Gtk::Align::CENTER);
    hint_.set_wrap(true);
    hint_.set_justify(Gtk::Justification::CENTER);
    webArea_.set_vexpand(true);
    webArea_.set_hexpand(true);
    webArea_.append(hint_);
    webArea_.append(*views_);
    webOverlay_.set_child(webArea_);
    pasteFab_.placeOver(webOverlay_);

    append(progress_);
    // The web overlay is not appended itself; it reaches the box through the notice overlay,
    // placed between the progress line and the toolbar.
    notices_ = std::make_unique<NoticeOverlay>(webOverlay_, model_.bindings());
    append(*notices_);
    append(toolbar_);

    auto& b = model_.bindings();
    // Both the loading flag and the progress value redraw the bar.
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
    // The signal fires only as failing begins, so a spell already under way before the connection
    // is reported here by hand.
    if (model_.store().writesFailing()) writesFailing(true);
    model_.appear();
    showSelectedIdentity();
    refreshProgress();
}

// views_ is owned through unique_ptr rather than managed by GTK, so it is taken out of webArea_
// before it is freed.
ContentView::~ContentView() {
    webArea_.remove(*views_);
    views_.reset();
}

// The paste button is refreshed with whether a browser view is current.
void ContentView::refresh() {
    toolbar_.refresh();
    pasteFab_.refresh(browserView() != nullptr);
}

void ContentView::refreshProgress() {
    const auto& b = model_.bindings();
    progress_.set_visible(b.isLoading.get());
    progress_.set_fraction(b.progress.get());
}

void ContentView::showSelectedIdentity() {
    // Kept pages of deleted identities, or built with a user agent since replaced, go: before
    // the switch, which must not show one, and after it, which may have kept a deleted one.
    const auto discardStale = [this] { views_->discardStale([this](const Uuid& id) { return model_.store().profile(id); }); };
    discardStale();
    const BrowserProfile* selected = model_.selectedProfile();
    BrowserView* shown = views_->current();
    hint_.set_visible(selected == nullptr);
    views_->set_visible(selected != nullptr);
    // There is nothing to switch when the view on screen already belongs to the selected identity,
    // or when neither exists. The visibility of the hint and the views above is set in every case.
    if (shown && selected && shown->identity() == selected->id) return;
    if (!shown && !selected) return;
    // The paste button is refreshed only on an actual switch, with whether an identity is now
    // selected.
    pasteFab_.refresh(selected != nullptr);
    if (selected) views_->show(*selected);
    else views_->showNothing();
    discardStale();
}

}  // namespace kivo
