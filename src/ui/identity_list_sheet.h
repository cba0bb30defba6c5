#pragma once
// The identity list: search, recent use, colour groups with collapsing, multi-selection and
// the entry points to the identity sheets, over a recycling list view.
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listview.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/searchentry.h>

#include "browser/main_loop_tasks.h"
#include "ui/flat_list_model.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class IdentityListSheet : public SheetWindow {
public:
    IdentityListSheet(Gtk::Window& parent, ContentModel& model);
    ~IdentityListSheet() override;

    Gtk::ListView& listView() { return *listView_; }
    Gtk::ScrolledWindow& scroller() { return scroller_; }
    // The selection mode's "操作" menu.
    Gtk::MenuButton& actionsMenu() { return *actions_; }
    // The menu outside selection mode ("检查登录状态") and the line with the check's summary.
    Gtk::MenuButton& moreMenu() { return *more_; }
    Gtk::Button& checkLoginsButton() { return *checkLogins_; }
    Gtk::Label& loginCheckLine() { return loginCheckLine_; }
    const std::vector<ListEntry>& entries() const { return entries_.entries(); }
    // Rebuilds the entries now instead of on the next turn.
    void refreshNow();
    // Before showing the kept sheet again: current entries, scrolled to the top.
    void reopen() override;

private:
    void scheduleRefresh();
    void activate(guint position);

    ContentModel& model_;
    FlatListModel entries_;
    Gtk::SearchEntry search_;
    Gtk::ScrolledWindow scroller_;
    Gtk::ListView* listView_ = nullptr;
    Gtk::Button* select_ = nullptr;
    Gtk::MenuButton* actions_ = nullptr;
    Gtk::Button* deleteSelected_ = nullptr;
    Gtk::Button* cancelSelection_ = nullptr;
    Gtk::MenuButton* more_ = nullptr;
    Gtk::Button* checkLogins_ = nullptr;
    Gtk::Label loginCheckLine_;
    MainLoopTasks tasks_;
    MainLoopTasks::Handle pending_ = 0;
};

}  // namespace kivo
