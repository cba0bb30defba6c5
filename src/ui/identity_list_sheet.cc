/*
 * Builds the identity list sheet: a search entry, a line with the login-check summary, a recycling
 * list view over a flat list model, and header buttons that change with selection mode. Changes
 * from the content model, the profile store and the batch-submit model all go through
 * scheduleRefresh, which posts a single refreshNow on the main loop. refreshNow rebuilds the
 * entries from the store and the screen state and hands them to the flat model, whose items the
 * list factory binds into IdentityListRow widgets. An activated position is mapped back to its
 * entry and passed to the content model.
 */
#include "ui/identity_list_sheet.h"

#include <gtkmm/listitem.h>
#include <gtkmm/noselection.h>
#include <gtkmm/signallistitemfactory.h>

#include "model/profile_store.h"
#include "ui/batch_submit_model.h"
#include "ui/content_model.h"
#include "ui/identity_list_row.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

// The text label is always the box's last child; refreshNow finds it there to rewrite the delete
// count. The icon is added only for a non-empty symbol.
Gtk::Button* menuItem(const std::string& label, const std::string& symbol = {}) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    if (!symbol.empty()) box->append(*makeSymbolImage(symbol, 16));
    auto* text = Gtk::make_managed<Gtk::Label>(label);
    text->set_xalign(0);
    box->append(*text);
    button->set_child(*box);
    button->set_has_frame(false);
    setAccessibleLabel(*button, label);
    return button;
}

}  // namespace

IdentityListSheet::IdentityListSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "", [&model] { model.setShowIdentities(false); }), model_(model) {
    addLeadingButton("完成", [this] { model_.setShowIdentities(false); });

    select_ = &addTrailingButton("选择", [this] { model_.enterSelectionMode(); });
    select_->remove_css_class("suggested-action");

    // The selection-mode menu "操作".
    actions_ = Gtk::make_managed<Gtk::MenuButton>();
    actions_->set_label("操作");
    auto* popover = Gtk::make_managed<Gtk::Popover>();
    auto* menu = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    auto* selectAll = menuItem("全选当前可见");
    // Each menu item closes its popover before acting, since the action can change the model and
    // rebuild the list.
    selectAll->signal_clicked().connect([this, popover] {
        popover->popdown();
        model_.selectAllVisible();
    });
    auto* move = menuItem("移到分组…");
    move->signal_clicked().connect([this, popover] {
        popover->popdown();
        model_.openGroupMove();
    });
    // refreshNow rewrites the count from the selection on every rebuild; with three identities
    // selected the text becomes "删除所选 3".
    deleteSelected_ = menuItem("删除所选 0", "trash");
    // A menu item drawn in the destructive colour: red text and icon on the menu's own
    // background ("destructive-action" on a frameless button is white on nothing).
    deleteSelected_->add_css_class("kivo-destructive");
    deleteSelected_->signal_clicked().connect([this, popover] {
        popover->popdown();
        model_.deleteSelected();
    });
    menu->append(*selectAll);
    menu->append(*move);
    menu->append(*deleteSelected_);
    popover->set_child(*menu);
    actions_->set_popover(*popover);
    packTrailing(*actions_);

    // Outside selection mode: the login check of every identity.
    more_ = Gtk::make_managed<Gtk::MenuButton>();
    more_->set_icon_name("open-menu-symbolic");
    setAccessibleLabel(*more_, "更多");
    auto* morePopover = Gtk::make_managed<Gtk::Popover>();
    checkLogins_ = menuItem("检查登录状态");
    checkLogins_->signal_clicked().connect([this, morePopover] {
        morePopover->popdown();
        // With no batch-submit model this does nothing, and refreshNow keeps the menu hidden in
        // that case.
        if (BatchSubmitModel* batch = model_.batchSubmit()) batch->checkLogins();
    });
    morePopover->set_child(*checkLogins_);
    more_->set_popover(*morePopover);
    packTrailing(*more_);
    loginCheckLine_.add_css_class("kivo-caption");
    loginCheckLine_.set_margin_start(12);
    loginCheckLine_.set_xalign(0);
    loginCheckLine_.set_visible(false);

    g_object_set(search_.gobj(), "placeholder-text", "搜名称 / 备注 / 分组 / 网址", nullptr);
    search_.set_text(model_.state().identitySearch);  // the search stays when the list reopens
    search_.set_margin(8);
    // Every keystroke goes to the model; refreshNow writes the text back only when it differs, so
    // the entry is not reset while the user types.
    search_.signal_changed().connect([this] { model_.setIdentitySearch(search_.get_text()); });

    auto factory = Gtk::SignalListItemFactory::create();
    // Setup runs once for each recycled widget; bind runs each time a widget is given another
    // position.
    factory->signal_setup().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        item->set_child(*Gtk::make_managed<IdentityListRow>(model_));
    });
    factory->signal_bind().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
        // The items are not gtkmm types: read them through the C interface.
        const ListEntry& entry = FlatListModel::entryOf(gtk_list_item_get_item(item->gobj()));
        // Only rows and buttons are activatable, so clicks on headers never reach activate.
        item->set_activatable(entry.kind == ListEntry::Kind::row || entry.kind == ListEntry::Kind::button);
        if (auto* row = dynamic_cast<IdentityListRow*>(item->get_child())) row->bind(entry);
    });
    // With take_copy set, the wrapper adds its own reference, and the flat model keeps the one it
    // already holds.
    auto selection = Gtk::NoSelection::create(Glib::wrap(entries_.model(), /*take_copy=*/true));
    listView_ = Gtk::make_managed<Gtk::ListView>(selection, factory);
    // There is no selection model to act on clicks, so a single click has to activate the item.
    listView_->set_single_click_activate(true);
    listView_->signal_activate().connect([this](guint position) { activate(position); });
    scroller_.set_child(*listView_);
    scroller_.set_vexpand(true);
    scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);

    cancelSelection_ = Gtk::make_managed<Gtk::Button>("取消选择");
    cancelSelection_->set_margin(8);
    cancelSelection_->signal_clicked().connect([this] { model_.cancelSelection(); });

    body().append(search_);
    body().append(loginCheckLine_);
    setContent(scroller_);
    body().append(*cancelSelection_);

    // track_obj disconnects these slots when the sheet is destroyed, because the model and the
    // store can outlive it.
    model_.signalChanged.connect(sigc::track_obj([this] { scheduleRefresh(); }, *this));
    model_.store().signalDidChange.connect(sigc::track_obj([this](StoreProperty p) {
        if (p == StoreProperty::profiles || p == StoreProperty::groups || p == StoreProperty::selectedID)
            scheduleRefresh();
    }, *this));
    // This is connected only if a batch-submit model exists when the sheet is built.
    if (BatchSubmitModel* batch = model_.batchSubmit())
        batch->signalChanged.connect(sigc::track_obj([this] { scheduleRefresh(); }, *this));
    refreshNow();
}

IdentityListSheet::~IdentityListSheet() = default;

void IdentityListSheet::scheduleRefresh() {
    // Several changes in one turn (a batch creation, a delete) rebuild the list once; a
    // hidden list is rebuilt when it opens again.
    if (pending_ || !get_visible()) return;
    // A non-zero pending_ marks a queued refresh. The task clears it before rebuilding, so a
    // change made during refreshNow can queue another one.
    pending_ = tasks_.post([this] {
        pending_ = 0;
        refreshNow();
    });
}

void IdentityListSheet::reopen() {
    refreshNow();
    // The list keeps its anchor at the row it last activated (the batch button at the end,
    // after a batch creation): move the anchor itself to the top, as the value alone is set
    // back at the next layout.
    if (!entries_.entries().empty())
        gtk_widget_activate_action(GTK_WIDGET(listView_->gobj()), "list.scroll-to-item", "u", 0u);
    scroller_.get_vadjustment()->set_value(0);
}

void IdentityListSheet::refreshNow() {
    // A direct rebuild makes a queued one redundant, so the queued one is cancelled.
    if (pending_) {
        tasks_.cancel(pending_);
        pending_ = 0;
    }
    const ScreenState& s = model_.state();
    // The title counts every stored profile, not only those the search leaves visible.
    setTitle(identityListTitle(s.selectionMode, model_.store().profiles().size()));
    select_->set_visible(!s.selectionMode);
    actions_->set_visible(s.selectionMode);
    cancelSelection_->set_visible(s.selectionMode);
    // This relies on the layout built by menuItem; if the last child is not a label, the count is
    // left as it was.
    if (auto* label = dynamic_cast<Gtk::Label*>(deleteSelected_->get_child()->get_last_child())) {
        label->set_text("删除所选 " + std::to_string(s.selectedIDs.size()));
        setAccessibleLabel(*deleteSelected_, label->get_text());
    }
    if (search_.get_text().raw() != s.identitySearch) search_.set_text(s.identitySearch);
    // The more menu shows only outside selection mode and only when a batch-submit model exists.
    more_->set_visible(!s.selectionMode && model_.batchSubmit());
    std::vector<ListEntry> entries = buildIdentityList(model_.store(), s);
    if (const BatchSubmitModel* batch = model_.batchSubmit()) {
        // Only identity rows can be marked logged out; headers and buttons always get false.
        for (ListEntry& e : entries) e.loggedOut = e.kind == ListEntry::Kind::row && batch->isLoggedOut(e.id);
        loginCheckLine_.set_text(batch->loginCheckSummary());
        loginCheckLine_.set_visible(!batch->loginCheckSummary().empty());
        // The check stays disabled while one is already running.
        checkLogins_->set_sensitive(!batch->checking());
    }
    entries_.replace(std::move(entries));
}

void IdentityListSheet::activate(guint position) {
    const auto& entries = entries_.entries();
    if (position >= entries.size()) return;
    // The entry is copied because tapRow or an opened sheet may rebuild the entries and leave a
    // reference dangling.
    const ListEntry entry = entries[position];  // the action may rebuild the list
    if (entry.kind == ListEntry::Kind::row) {
        model_.tapRow(entry.id);
        return;
    }
    // Headers are ignored here.
    if (entry.kind != ListEntry::Kind::button) return;
    switch (entry.button) {
    case ListButton::batchCreate: model_.openBatchCreate(); break;
    case ListButton::groupManager: model_.openGroupManager(); break;
    case ListButton::settings: model_.openSettingsFromList(); break;
    }
}

}  // namespace kivo
