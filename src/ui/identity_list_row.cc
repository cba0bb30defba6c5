#include "ui/identity_list_row.h"

#include "ui/content_model.h"
#include "ui/symbol_icons.h"

namespace kivo {

IdentityListRow::IdentityListRow(ContentModel& model)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 8), model_(model), groupDot_(9, kSystemBlue),
      texts_(Gtk::Orientation::VERTICAL, 2), titleLine_(Gtk::Orientation::HORIZONTAL, 5), rowDot_(7, kSystemBlue) {
    set_margin_start(12);
    set_margin_end(8);
    set_size_request(-1, 44);

    tickImage_.set_pixel_size(20);
    tick_.set_child(tickImage_);
    tick_.set_has_frame(false);
    tick_.add_css_class("kivo-tick");
    tick_.set_valign(Gtk::Align::CENTER);
    setAccessibleLabel(tick_, "勾选");
    tick_.signal_clicked().connect([this] { model_.toggleTick(entry_.id); });

    chevronImage_.set_pixel_size(14);
    chevron_.set_child(chevronImage_);
    chevron_.set_has_frame(false);
    chevron_.set_valign(Gtk::Align::CENTER);
    chevron_.signal_clicked().connect([this] { model_.toggleGroup(entry_.id); });

    currentMark_.set_pixel_size(18);
    buttonIcon_.set_pixel_size(18);
    buttonIcon_.add_css_class("kivo-current");

    title_.set_xalign(0);
    title_.set_ellipsize(Pango::EllipsizeMode::END);
    subtitle_.set_xalign(0);
    subtitle_.set_ellipsize(Pango::EllipsizeMode::END);
    subtitle_.set_single_line_mode(true);
    subtitle_.add_css_class("kivo-subtitle");
    titleLine_.append(title_);
    titleLine_.append(rowDot_);
    texts_.append(titleLine_);
    texts_.append(subtitle_);
    texts_.set_valign(Gtk::Align::CENTER);

    spacer_.set_hexpand(true);
    count_.add_css_class("kivo-secondary");

    edit_.set_child(*makeSymbolImage("pencil", 16));
    edit_.set_has_frame(false);
    edit_.add_css_class("kivo-secondary");
    edit_.set_valign(Gtk::Align::CENTER);
    setAccessibleLabel(edit_, "编辑");
    edit_.signal_clicked().connect([this] { model_.editIdentity(entry_.id); });

    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&tick_, &chevron_, &currentMark_, &buttonIcon_, &groupDot_,
                                                              &texts_, &spacer_, &count_, &edit_})
        append(*w);
}

void IdentityListRow::bind(const ListEntry& entry) {
    entry_ = entry;
    using Kind = ListEntry::Kind;
    const bool row = entry.kind == Kind::row;
    const bool group = entry.kind == Kind::groupHeader;
    const bool header = entry.kind == Kind::header;
    const bool button = entry.kind == Kind::button;

    tick_.set_visible(row && entry.selectionMode);
    if (row && entry.selectionMode) tickImage_.set_from_icon_name(iconForSymbol(entry.ticked ? "checkmark.square.fill" : "square"));

    chevron_.set_visible(group);
    if (group) {
        chevronImage_.set_from_icon_name(iconForSymbol(entry.collapsed ? "chevron.right" : "chevron.down"));
        setAccessibleLabel(chevron_, entry.collapsed ? "展开" : "收起");
    }
    groupDot_.set_visible(group);
    if (group && entry.dot) groupDot_.setColor(*entry.dot);

    currentMark_.set_visible(row);
    if (row) {
        currentMark_.set_from_icon_name(iconForSymbol(entry.current ? "checkmark.circle.fill" : "circle"));
        currentMark_.remove_css_class(entry.current ? "kivo-secondary" : "kivo-current");
        currentMark_.add_css_class(entry.current ? "kivo-current" : "kivo-secondary");
    }
    buttonIcon_.set_visible(button);
    if (button) buttonIcon_.set_from_icon_name(iconForSymbol(entry.symbol));

    title_.set_text(entry.title);
    if (header || group) title_.add_css_class("kivo-section-header");
    else title_.remove_css_class("kivo-section-header");
    rowDot_.set_visible(row && entry.dot.has_value());
    if (row && entry.dot) rowDot_.setColor(*entry.dot);
    subtitle_.set_visible(row);
    subtitle_.set_text(row ? entry.detail : "");

    count_.set_visible(group);
    count_.set_text(group ? entry.detail : "");
    edit_.set_visible(row && !entry.selectionMode);
}

}  // namespace kivo
