#pragma once
// Building blocks of the sheets' forms: titled sections, caption notes and the group choice.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/dropdown.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>

#include "model/records.h"

namespace kivo {

// A form section: an optional header above a boxed list; rows go into the returned list.
Gtk::ListBox& appendSection(Gtk::Box& form, const std::string& header);
// A caption-sized, dimmed line of text.
Gtk::Label* makeCaption(const std::string& text);
// A row-wide flat button in the link colour.
Gtk::Button* makeRowButton(const std::string& label, std::function<void()> action);
// A vertical, padded box for a sheet's form, inside a scroller.
Gtk::Box& makeForm(Gtk::Widget*& scrollerOut);

// "未分组" followed by the groups in store order; reports the chosen group (none for the first).
class GroupChoice : public Gtk::Box {
public:
    GroupChoice(const std::string& label, std::function<void(const std::optional<Uuid>&)> chosen);
    void show(const std::vector<IdentityGroup>& groups, const std::optional<Uuid>& selected);

private:
    Gtk::Label label_;
    Gtk::DropDown dropDown_;
    std::vector<Uuid> ids_;
    std::function<void(const std::optional<Uuid>&)> chosen_;
    bool updating_ = false;
};

}  // namespace kivo
