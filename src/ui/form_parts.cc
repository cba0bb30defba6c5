/*
 * Helpers for building settings-style forms. They make a scrolling vertical form box and sections,
 * each an optional header above a boxed list with no selection. They also make wrapping captions,
 * flat link-style buttons, and GroupChoice, a labelled dropdown that picks a group or none. Every
 * widget is made with make_managed, so the container it is appended to owns it.
 */
#include "ui/form_parts.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stringlist.h>

#include "model/profile_store.h"

namespace kivo {

// Without a header no label is added, and the list takes the 12-point top margin itself; under a
// header it sits 4 points below.
Gtk::ListBox& appendSection(Gtk::Box& form, const std::string& header) {
    if (!header.empty()) {
        auto* title = Gtk::make_managed<Gtk::Label>(header);
        title->set_xalign(0);
        title->add_css_class("kivo-section-header");
        title->set_margin_top(12);
        title->set_margin_start(6);
        form.append(*title);
    }
    auto* list = Gtk::make_managed<Gtk::ListBox>();
    list->set_selection_mode(Gtk::SelectionMode::NONE);
    list->add_css_class("boxed-list");
    list->set_margin_top(header.empty() ? 12 : 4);
    form.append(*list);
    return *list;
}

Gtk::Label* makeCaption(const std::string& text) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    label->set_wrap(true);
    label->add_css_class("kivo-subtitle");
    label->set_margin(10);
    return label;
}

Gtk::Button* makeRowButton(const std::string& label, std::function<void()> action) {
    auto* button = Gtk::make_managed<Gtk::Button>(label);
    button->set_has_frame(false);
    button->add_css_class("kivo-link");
    button->set_margin(4);
    // The text is left-aligned only when the button's child is a plain label.
    if (auto* text = dynamic_cast<Gtk::Label*>(button->get_child())) text->set_xalign(0);
    button->signal_clicked().connect([action = std::move(action)] { action(); });
    return button;
}

// The caller fills the returned box and places the widget written to scrollerOut. Horizontal
// scrolling is off, so content is sized to the width.
Gtk::Box& makeForm(Gtk::Widget*& scrollerOut) {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    auto* form = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    form->set_margin(12);
    scroller->set_child(*form);
    scrollerOut = scroller;
    return *form;
}

// Row 0 reports no group, and row i reports ids_[i - 1]. An index past ids_ also reports no group.
GroupChoice::GroupChoice(const std::string& label, std::function<void(const std::optional<Uuid>&)> chosen)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 8), label_(label), chosen_(std::move(chosen)) {
    set_margin(8);
    label_.set_hexpand(true);
    label_.set_xalign(0);
    append(label_);
    append(dropDown_);
    dropDown_.property_selected().signal_changed().connect([this] {
        // Selection changes caused by show rebuilding the list are not reported as choices.
        if (updating_) return;
        const guint index = dropDown_.get_selected();
        // An invalid position is skipped rather than reported as a choice.
        if (index == GTK_INVALID_LIST_POSITION) return;
        chosen_(index == 0 || index > ids_.size() ? std::nullopt : std::optional<Uuid>(ids_[index - 1]));
    });
}

// Row 0 is kUngroupedName and row i is groups[i - 1]. For example, groups [g1, g2] with g2
// selected gives index 2. A selected id that matches no group leaves index 0.
void GroupChoice::show(const std::vector<IdentityGroup>& groups, const std::optional<Uuid>& selected) {
    updating_ = true;
    std::vector<Glib::ustring> names{kUngroupedName};
    ids_.clear();
    guint index = 0;
    for (const auto& g : groups) {
        names.push_back(g.name);
        ids_.push_back(g.id);
        if (selected == g.id) index = static_cast<guint>(ids_.size());
    }
    dropDown_.set_model(Gtk::StringList::create(names));
    dropDown_.set_selected(index);
    updating_ = false;
}

}  // namespace kivo
