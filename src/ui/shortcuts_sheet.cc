/*
 * Builds the shortcuts sheet: a scrolling column with a help line, a three-column grid holding one
 * Cell per stored shortcut, then back and forward, the address book, the settings and clearing.
 * Every control calls straight into ContentModel, and both "完成" and the close request close the
 * sheet with setShowShortcuts(false). Store changes to the shortcuts or the home address call
 * refresh(), which either updates the cells in place or rebuilds the grid. The model's
 * canGoForward binding keeps the forward button's sensitivity current.
 */
#include "ui/shortcuts_sheet.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "model/profile_store.h"
#include "ui/content_model.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

// Cells fill rows left to right: position i goes to column i % 3 and row i / 3, so the fifth
// shortcut (i = 4) lands in column 1 of row 1.
constexpr int kColumns = 3;

// A flat button with a symbol in front of its label.
Gtk::Button* makeLabelledButton(const std::string& symbol, const std::string& label) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    setSymbolAndText(*button, symbol, label, 16, 6);
    button->set_has_frame(false);
    button->set_halign(Gtk::Align::START);
    button->add_css_class("kivo-link");
    return button;
}

// Address fields take URLs: no capitalisation, no spelling correction.
void makeAddressEntry(Gtk::Entry& entry, const std::string& placeholder) {
    entry.set_placeholder_text(placeholder);
    entry.set_input_purpose(Gtk::InputPurpose::URL);
    entry.set_input_hints(Gtk::InputHints::NO_SPELLCHECK | Gtk::InputHints::NO_EMOJI);
}

}  // namespace

// One shortcut: its tile, title, address field and "用当前页".
class ShortcutsSheet::Cell : public Gtk::Box {
public:
    // The cell keeps its own copy of the shortcut, and the tile's and "用当前页"'s handlers read that
    // copy, so after show() takes a newer shortcut they act on the newer one.
    Cell(ContentModel& model, const WebShortcut& shortcut)
        : Gtk::Box(Gtk::Orientation::VERTICAL, 8), model_(model), shortcut_(shortcut) {
        set_hexpand(true);
        tile_.set_child(*makeSymbolImage(shortcut.symbol, 27));
        tile_.add_css_class("kivo-tile");
        tile_.set_hexpand(true);
        setAccessibleLabel(tile_, shortcut.title);
        tile_.signal_clicked().connect([this] { model_.openShortcut(shortcut_); });

        title_.set_text(shortcut.title);
        title_.add_css_class("kivo-caption");

        makeAddressEntry(url_, "网址");
        url_.add_css_class("kivo-caption2");
        url_.set_width_chars(4);
        // Each keystroke is written through the model's binding; updating_ is set while show()
        // fills the field, so a redraw does not write the same text back to the model.
        url_.signal_changed().connect([this] {
            if (!updating_) model_.bindingForShortcutURL(shortcut_).set(url_.get_text());
        });

        useCurrent_.set_label("用当前页");
        useCurrent_.add_css_class("kivo-caption2");
        useCurrent_.set_has_frame(false);
        useCurrent_.add_css_class("kivo-link");
        useCurrent_.set_halign(Gtk::Align::CENTER);
        useCurrent_.signal_clicked().connect([this] { model_.useCurrentPage(shortcut_); });

        append(tile_);
        append(title_);
        append(url_);
        append(useCurrent_);
        show(shortcut);
    }

    // Compares id, title and symbol but not the address, so an address edit keeps the existing
    // cell and its entry.
    bool sameShortcut(const WebShortcut& s) const {
        return s.id == shortcut_.id && s.title == shortcut_.title && s.symbol == shortcut_.symbol;
    }

    void show(const WebShortcut& shortcut) {
        shortcut_ = shortcut;
        // The address is read through the model's binding rather than from the WebShortcut.
        const std::string text = model_.bindingForShortcutURL(shortcut_).get();
        // Only a different text is written back, so typing keeps its cursor.
        if (url_.get_text().raw() == text) return;
        updating_ = true;
        url_.set_text(text);
        updating_ = false;
    }

    Gtk::Button tile_;
    Gtk::Label title_;
    Gtk::Entry url_;
    Gtk::Button useCurrent_;

private:
    ContentModel& model_;
    WebShortcut shortcut_;  // as last drawn
    bool updating_ = false;
};

ShortcutsSheet::ShortcutsSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "快捷入口", [&model] { model.setShowShortcuts(false); }), model_(model) {
    addTrailingButton("完成", [this] { model_.setShowShortcuts(false); });

    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 18);
    column->set_margin(16);
    scroller->set_child(*column);

    auto* help = Gtk::make_managed<Gtk::Label>("点图标直达，网址可改；主页同时也是新建身份的起始页");
    help->set_xalign(0);
    help->set_wrap(true);
    help->add_css_class("kivo-subtitle");
    column->append(*help);

    grid_.set_column_spacing(14);
    grid_.set_row_spacing(18);
    // Homogeneous columns give the three cells equal widths.
    grid_.set_column_homogeneous(true);
    grid_.set_hexpand(true);
    column->append(grid_);

    column->append(*Gtk::make_managed<Gtk::Separator>(Gtk::Orientation::HORIZONTAL));

    auto* history = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 14);
    auto* back = makeLabelledButton("chevron.left", "后退");
    back->signal_clicked().connect([this] { model_.shortcutsBack(); });
    forward_ = makeLabelledButton("chevron.right", "前进");
    forward_->signal_clicked().connect([this] { model_.shortcutsForward(); });
    history->append(*back);
    history->append(*forward_);
    column->append(*history);

    auto* addresses = makeLabelledButton("map.pin.fill", "收货地址管理");
    addresses->signal_clicked().connect([this] { model_.openAddressesFromShortcuts(); });
    column->append(*addresses);

    auto* settings = makeLabelledButton("gearshape", "设置（含悬浮粘贴按钮）");
    settings->signal_clicked().connect([this] { model_.openSettingsFromShortcuts(); });
    column->append(*settings);

    // Clears at once: the identity's cookies and storage go, the page turns blank.
    auto* clear = makeLabelledButton("trash", "清除当前身份数据");
    clear->remove_css_class("kivo-link");
    clear->add_css_class("error");
    clear->signal_clicked().connect([this] { model_.shortcutsClear(); });
    column->append(*clear);

    setContent(*scroller);

    // track_obj ends the connection together with the sheet; store properties other than the
    // shortcuts and the home address are ignored.
    model_.store().signalDidChange.connect(sigc::track_obj([this](StoreProperty p) {
        if (p == StoreProperty::shortcuts || p == StoreProperty::homeURL) refresh();
    }, *this));
    auto& canGoForward = model_.bindings().canGoForward;
    canGoForward.signalChanged().connect(
        sigc::track_obj([this, &canGoForward] { forward_->set_sensitive(canGoForward.get()); }, *this));
    // Sets the starting state, since the signal only reports later changes.
    forward_->set_sensitive(canGoForward.get());
    refresh();
}

ShortcutsSheet::~ShortcutsSheet() = default;

// at() throws std::out_of_range for a position at or past cellCount().
Gtk::Button& ShortcutsSheet::tile(std::size_t position) { return cells_.at(position)->tile_; }
Gtk::Entry& ShortcutsSheet::urlEntry(std::size_t position) { return cells_.at(position)->url_; }
Gtk::Button& ShortcutsSheet::useCurrentPageButton(std::size_t position) { return cells_.at(position)->useCurrent_; }

void ShortcutsSheet::refresh() {
    const auto& shortcuts = model_.store().shortcuts();
    // The shape is the same only if the count matches and every cell's id, title and symbol match
    // the shortcut at the same position. A changed address passes; swapping two shortcuts fails
    // and rebuilds the grid.
    bool sameShape = shortcuts.size() == cells_.size();
    for (std::size_t i = 0; sameShape && i < shortcuts.size(); ++i) sameShape = cells_[i]->sameShortcut(shortcuts[i]);
    if (sameShape) {
        for (std::size_t i = 0; i < shortcuts.size(); ++i) cells_[i]->show(shortcuts[i]);
        return;
    }
    // cells_ holds only raw pointers, so it is emptied right after its cells leave the grid and
    // before the new cells are made.
    for (Cell* cell : cells_) grid_.remove(*cell);
    cells_.clear();
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        auto* cell = Gtk::make_managed<Cell>(model_, shortcuts[i]);
        grid_.attach(*cell, static_cast<int>(i % kColumns), static_cast<int>(i / kColumns));
        cells_.push_back(cell);
    }
}

}  // namespace kivo
