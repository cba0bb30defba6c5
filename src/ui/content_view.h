#pragma once
// The app's only screen: the selected identity's page over the window, the progress line
// above it while loading, and the bottom toolbar. One browser view is on screen at a time;
// "在后台保留最近的身份" keeps a few more, hidden (IdentityViews).
#include <memory>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/progressbar.h>

#include "browser/browser_view.h"
#include "browser/identity_views.h"
#include "ui/bottom_toolbar.h"
#include "ui/notice_overlay.h"
#include "ui/paste_fab.h"

namespace kivo {

class ContentModel;
class WebEngine;

inline constexpr const char* kNoIdentityHint = "点右下角方块新建一个独立身份";
// Shown once when settings stop being written; the store writes them when it can again.
inline constexpr const char* kWritesFailingNotice = "未能保存更改，将在可写时重试";

class ContentView : public Gtk::Box {
public:
    // Both must outlive the view. `views`: the identity views made before the window, with
    // the selected identity's page already loading (made here when none).
    ContentView(ContentModel& model, WebEngine& engine, std::unique_ptr<IdentityViews> views = nullptr);
    ~ContentView() override;

    // The identity views as the app makes them, before the window: the first page starts
    // loading with the selected identity's view, without waiting for the window.
    static std::unique_ptr<IdentityViews> makeIdentityViews(ContentModel& model, WebEngine& engine);

    // The browser view of the selected identity; null when there is none.
    BrowserView* browserView() const { return views_->current(); }
    IdentityViews& identityViews() { return *views_; }
    BottomToolbar& toolbar() { return toolbar_; }
    PasteFab& pasteFab() { return pasteFab_; }
    // Redraws from the screen state.
    void refresh();

private:
    // Builds a new browser view when the selected identity changed.
    void showSelectedIdentity();
    void refreshProgress();

    ContentModel& model_;
    WebEngine& engine_;
    Gtk::ProgressBar progress_;
    Gtk::Overlay webOverlay_;  // the floating paste button over the web area
    Gtk::Box webArea_;
    std::unique_ptr<NoticeOverlay> notices_;  // around the web area, above the toolbar
    Gtk::Label hint_;
    std::unique_ptr<IdentityViews> views_;
    PasteFab pasteFab_;
    BottomToolbar toolbar_;
};

}  // namespace kivo
