/*
 * Builds a fixed list of choice buttons when the sheet is constructed: first the ungrouped choice
 * with no dot, then each stored group with its colour dot. Every button calls moveSelected with
 * its group id, or with none for the first. The buttons are not rebuilt if groups change while the
 * sheet is open, and the title counts the ticked identities as they are at that moment.
 */
#include "ui/group_move_sheet.h"

#include "model/profile_store.h"
#include "ui/content_model.h"
#include "ui/form_parts.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

// A flat button with an optional colour dot before a left-aligned name; with no colour only the
// name appears.
Gtk::Button* choiceButton(const std::string& name, const std::optional<Rgba>& dot) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    if (dot) box->append(*Gtk::make_managed<ColorDot>(10, *dot));
    auto* label = Gtk::make_managed<Gtk::Label>(name);
    label->set_xalign(0);
    box->append(*label);
    button->set_child(*box);
    button->set_has_frame(false);
    button->set_margin(4);
    return button;
}

}  // namespace

GroupMoveSheet::GroupMoveSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "移到分组（" + std::to_string(model.state().selectedIDs.size()) + " 个）",
                  [&model] { model.closeGroupMove(); }) {
    addLeadingButton("取消", [&model] { model.closeGroupMove(); });
    Gtk::Widget* scroller = nullptr;
    Gtk::Box& form = makeForm(scroller);
    auto& list = appendSection(form, "");
    auto* none = choiceButton(kUngroupedName, std::nullopt);
    none->signal_clicked().connect([&model] { model.moveSelected(std::nullopt); });
    list.append(*none);
    for (const auto& g : model.store().groups()) {
        auto* button = choiceButton(g.name, groupColor(g.color));
        button->signal_clicked().connect([&model, id = g.id] { model.moveSelected(id); });
        list.append(*button);
    }
    setContent(*scroller);
}

}  // namespace kivo
