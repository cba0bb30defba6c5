/*
 * Provides one recycled row widget that can show any ListEntry kind. The constructor builds the
 * parts every kind uses. The optional parts are created by their accessors on first need and from
 * then on only hidden or shown. bind copies the entry and sets the visibility and content of every
 * part from it, so a row reused for another kind keeps nothing of the old one visible; the click
 * handlers read entry_ when clicked and so act on the last bound entry.
 */
#include "ui/identity_list_row.h"

#include "ui/batch_submit_model.h"
#include "ui/content_model.h"
#include "ui/symbol_icons.h"

namespace kivo {

IdentityListRow::IdentityListRow(ContentModel& model)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 8), model_(model), texts_(Gtk::Orientation::VERTICAL, 2),
      titleLine_(Gtk::Orientation::HORIZONTAL, 5) {
    set_margin_start(12);
    set_margin_end(8);
    set_size_request(-1, 44);

    currentMark_.set_pixel_size(18);
    title_.set_xalign(0);
    title_.set_ellipsize(Pango::EllipsizeMode::END);
    subtitle_.set_xalign(0);
    subtitle_.set_ellipsize(Pango::EllipsizeMode::END);
    subtitle_.set_single_line_mode(true);
    subtitle_.add_css_class("kivo-subtitle");
    titleLine_.append(title_);
    texts_.append(titleLine_);
    texts_.append(subtitle_);
    texts_.set_valign(Gtk::Align::CENTER);
    texts_.set_hexpand(true);  // the flexible space before the trailing parts

    edit_.set_child(*makeSymbolImage("pencil", 16));
    edit_.set_has_frame(false);
    edit_.add_css_class("kivo-secondary");
    edit_.set_valign(Gtk::Align::CENTER);
    setAccessibleLabel(edit_, "编辑");
    // Reads entry_.id at click time, not at construction, so a rebound row edits its current
    // identity.
    edit_.signal_clicked().connect([this] { model_.editIdentity(entry_.id); });

    append(currentMark_);
    append(texts_);
    append(edit_);
}

Gtk::Button& IdentityListRow::tick() {
    // Created once and kept; prepended so the tick sits at the row's very start.
    if (!tick_) {
        tickImage_ = Gtk::make_managed<Gtk::Image>();
        tickImage_->set_pixel_size(20);
        tick_ = Gtk::make_managed<Gtk::Button>();
        tick_->set_child(*tickImage_);
        tick_->set_has_frame(false);
        tick_->add_css_class("kivo-tick");
        tick_->set_valign(Gtk::Align::CENTER);
        setAccessibleLabel(*tick_, "勾选");
        tick_->signal_clicked().connect([this] { model_.toggleTick(entry_.id); });
        prepend(*tick_);
    }
    return *tick_;
}

Gtk::Button& IdentityListRow::chevron() {
    if (!chevron_) {
        chevronImage_ = Gtk::make_managed<Gtk::Image>();
        chevronImage_->set_pixel_size(14);
        chevron_ = Gtk::make_managed<Gtk::Button>();
        chevron_->set_child(*chevronImage_);
        chevron_->set_has_frame(false);
        chevron_->set_valign(Gtk::Align::CENTER);
        chevron_->signal_clicked().connect([this] { model_.toggleGroup(entry_.id); });
        // Also prepended; a row never shows both, since the tick is only for rows and the chevron
        // only for group headers.
        prepend(*chevron_);
    }
    return *chevron_;
}

Gtk::Image& IdentityListRow::buttonIcon() {
    if (!buttonIcon_) {
        buttonIcon_ = Gtk::make_managed<Gtk::Image>();
        buttonIcon_->set_pixel_size(18);
        buttonIcon_->add_css_class("kivo-current");
        // Inserted just before the texts, after anything prepended, so the icon sits directly left
        // of the title.
        buttonIcon_->insert_before(*this, texts_);
    }
    return *buttonIcon_;
}

ColorDot& IdentityListRow::groupDot() {
    if (!groupDot_) {
        groupDot_ = Gtk::make_managed<ColorDot>(9, kSystemBlue);
        groupDot_->insert_before(*this, texts_);
    }
    return *groupDot_;
}

ColorDot& IdentityListRow::rowDot() {
    if (!rowDot_) {
        rowDot_ = Gtk::make_managed<ColorDot>(7, kSystemBlue);
        // The row dot follows the title in the title line; the logged-out mark joins the same
        // line, and their order follows which was created first.
        titleLine_.append(*rowDot_);
    }
    return *rowDot_;
}

Gtk::Label& IdentityListRow::count() {
    if (!count_) {
        count_ = Gtk::make_managed<Gtk::Label>();
        count_->add_css_class("kivo-secondary");
        // The count goes just before the edit button, at the trailing end of the row.
        count_->insert_before(*this, edit_);
    }
    return *count_;
}

Gtk::Label& IdentityListRow::loggedOutMark() {
    if (!loggedOutMark_) {
        loggedOutMark_ = Gtk::make_managed<Gtk::Label>(kLoggedOutMark);
        loggedOutMark_->add_css_class("error");
        loggedOutMark_->add_css_class("kivo-caption");
        titleLine_.append(*loggedOutMark_);
    }
    return *loggedOutMark_;
}

void IdentityListRow::bind(const ListEntry& entry) {
    entry_ = entry;
    using Kind = ListEntry::Kind;
    const bool row = entry.kind == Kind::row;
    const bool group = entry.kind == Kind::groupHeader;
    const bool header = entry.kind == Kind::header;
    const bool button = entry.kind == Kind::button;

    const bool showTick = row && entry.selectionMode;
    // A part that was never created is only created when it has to show; once it exists it is
    // hidden or shown on every bind.
    if (showTick || tick_) tick().set_visible(showTick);
    if (showTick) tickImage_->set_from_icon_name(iconForSymbol(entry.ticked ? "checkmark.square.fill" : "square"));

    if (group || chevron_) chevron().set_visible(group);
    if (group) {
        chevronImage_->set_from_icon_name(iconForSymbol(entry.collapsed ? "chevron.right" : "chevron.down"));
        setAccessibleLabel(*chevron_, entry.collapsed ? "展开" : "收起");
    }
    if (group || groupDot_) groupDot().set_visible(group);
    if (group && entry.dot) groupDot_->setColor(*entry.dot);
    if (group || count_) count().set_visible(group);
    if (group) count_->set_text(entry.detail);

    currentMark_.set_visible(row);
    if (row) {
        currentMark_.set_from_icon_name(iconForSymbol(entry.current ? "checkmark.circle.fill" : "circle"));
        // Both classes are swapped on every bind so a recycled row never keeps the other state's
        // style.
        currentMark_.remove_css_class(entry.current ? "kivo-secondary" : "kivo-current");
        currentMark_.add_css_class(entry.current ? "kivo-current" : "kivo-secondary");
    }
    if (button || buttonIcon_) buttonIcon().set_visible(button);
    if (button) buttonIcon_->set_from_icon_name(iconForSymbol(entry.symbol));

    title_.set_text(entry.title);
    // Plain headers and group headers share the section-header style; rows and buttons drop it.
    if (header || group)
        title_.add_css_class("kivo-section-header");
    else
        title_.remove_css_class("kivo-section-header");
    // A row with no group has no dot; a group header shows its colour on groupDot instead.
    const bool showRowDot = row && entry.dot.has_value();
    if (showRowDot || rowDot_) rowDot().set_visible(showRowDot);
    if (showRowDot) rowDot_->setColor(*entry.dot);
    const bool showLoggedOut = row && entry.loggedOut;
    if (showLoggedOut || loggedOutMark_) loggedOutMark().set_visible(showLoggedOut);
    subtitle_.set_visible(row);
    if (row) subtitle_.set_text(entry.detail);
    // In selection mode the pencil hides, leaving the tick as the row's only button.
    edit_.set_visible(row && !entry.selectionMode);
}

}  // namespace kivo
