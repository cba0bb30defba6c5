#pragma once
// The web views of the identity on screen and of the identities kept in the background:
// with k kept, the views of the k identities shown most recently before the current one
// stay alive, hidden and muted, and showing one of them again shows its page as it was,
// without a reload. With k = 0 there is at most one view, built anew on every switch.
// Kept views go when the system runs low on memory, when the engine is asked to discard
// them (the identity's data, user agent or network route changed), and beyond k.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "browser/browser_bindings.h"
#include "browser/browser_view.h"
#include "browser/kept_view_order.h"
#include "browser/low_memory_watch.h"
#include "browser/main_loop_tasks.h"
#include "browser/web_engine.h"
#include "model/records.h"

namespace kivo {

class IdentityViews : public Gtk::Box {
public:
    // A page of the identity finished at this address (on screen or in the background).
    using PageFinished = std::function<void(const Uuid& identity, const std::string& url)>;
    using ProfileLookup = std::function<const BrowserProfile*(const Uuid&)>;

    // `bindings` and `engine` must outlive the views.
    IdentityViews(BrowserBindings& bindings, WebEngine& engine, PageFinished onPageFinished, int keptCount = 0);
    ~IdentityViews() override;

    // Puts the identity on screen: its kept view as it was, or a new view that opens the
    // identity's launch page. The view that was on screen is kept or discarded.
    BrowserView& show(const BrowserProfile& profile);
    // No identity on screen (none is left); the kept views stay.
    void showNothing();

    BrowserView* current() const { return current_.get(); }
    // The kept view of the identity, null when it has none.
    BrowserView* kept(const Uuid& id) const;
    std::size_t keptCount() const { return kept_.size(); }

    int keptCapacity() const { return order_.capacity(); }
    void setKeptCapacity(int k);
    void discard(const Uuid& id);
    void discardAll();
    // Kept views whose identity is gone, or whose user agent changed since they were built, go.
    void discardStale(const ProfileLookup& lookup);

    // The low-memory watch, once something is kept; null before.
    LowMemoryWatch* lowMemoryWatch() const { return lowMemory_.get(); }

private:
    void drop(std::unique_ptr<BrowserView> view);
    void dropKept(const std::vector<Uuid>& ids);

    BrowserBindings& bindings_;
    WebEngine& engine_;
    PageFinished onPageFinished_;
    KeptViewOrder order_;
    std::unique_ptr<BrowserView> current_;
    std::map<Uuid, std::unique_ptr<BrowserView>> kept_;
    std::unique_ptr<LowMemoryWatch> lowMemory_;
    MainLoopTasks tasks_;
};

}  // namespace kivo
