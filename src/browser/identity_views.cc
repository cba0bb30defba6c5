#include "browser/identity_views.h"

#include <glib.h>

namespace kivo {

IdentityViews::IdentityViews(BrowserBindings& bindings, WebEngine& engine, PageFinished onPageFinished, int keptCount)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), bindings_(bindings), engine_(engine),
      onPageFinished_(std::move(onPageFinished)), order_(keptCount) {
    set_hexpand(true);
    set_vexpand(true);
    // Ends with this widget.
    engine_.signalDiscardKept().connect(sigc::track_obj(
        [this](const std::optional<Uuid>& id) {
            if (id) discard(*id);
            else discardAll();
        },
        *this));
}

IdentityViews::~IdentityViews() {
    if (current_) drop(std::move(current_));
    for (auto& [id, view] : kept_) drop(std::move(view));
    kept_.clear();
}

BrowserView& IdentityViews::show(const BrowserProfile& profile) {
    if (current_ && current_->identity() == profile.id) return *current_;
    const KeptViewOrder::Switch step = order_.show(profile.id);
    if (current_) {
        if (step.keep) {
            current_->takeOffScreen();
            current_->set_visible(false);
            kept_[*step.keep] = std::move(current_);
            if (!lowMemory_) lowMemory_ = std::make_unique<LowMemoryWatch>([this] { discardAll(); });
        } else {
            drop(std::move(current_));  // the old identity's web view ends here
        }
    }
    dropKept(step.discard);
    if (step.reuse) {
        auto it = kept_.find(profile.id);
        current_ = std::move(it->second);
        kept_.erase(it);
        current_->set_visible(true);
        current_->putOnScreen();
        return *current_;
    }
    // The identity is fixed now, so a late report still goes to the one that showed the page.
    const Uuid identity = profile.id;
    auto finished = [this, identity](const std::string& url) {
        tasks_.post([this, identity, url] {
            if (onPageFinished_) onPageFinished_(identity, url);
        });
    };
    current_ = std::make_unique<BrowserView>(profile, bindings_, finished, engine_);
    append(*current_);
    return *current_;
}

void IdentityViews::showNothing() {
    order_.showNothing();
    if (current_) drop(std::move(current_));
}

BrowserView* IdentityViews::kept(const Uuid& id) const {
    auto it = kept_.find(id);
    return it == kept_.end() ? nullptr : it->second.get();
}

void IdentityViews::setKeptCapacity(int k) { dropKept(order_.setCapacity(k)); }

void IdentityViews::discard(const Uuid& id) {
    if (order_.discard(id)) dropKept({id});
}

void IdentityViews::discardAll() { dropKept(order_.discardAll()); }

void IdentityViews::discardStale(const ProfileLookup& lookup) {
    std::vector<Uuid> stale;
    for (const auto& [id, view] : kept_) {
        const BrowserProfile* profile = lookup(id);
        if (!profile || profile->userAgent != view->userAgent()) stale.push_back(id);
    }
    for (const Uuid& id : stale) discard(id);
}

void IdentityViews::dropKept(const std::vector<Uuid>& ids) {
    for (const Uuid& id : ids) {
        auto it = kept_.find(id);
        if (it == kept_.end()) continue;
        auto view = std::move(it->second);
        kept_.erase(it);
        drop(std::move(view));
    }
}

void IdentityViews::drop(std::unique_ptr<BrowserView> view) {
    if (!view) return;
    remove(*view);
    view.reset();  // the web view and its web process end here
}

}  // namespace kivo
