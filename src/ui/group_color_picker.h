#pragma once
// The group colour control: a dot of the colour that opens, inside the window, a palette of
// preset colours and a field for a colour of one's own ("#RRGGBB"), all in Chinese.
#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>

#include "ui/widget_support.h"

namespace kivo {

class GroupColorPicker : public Gtk::MenuButton {
public:
    // `chosen` gets the colour as "#RRGGBB".
    explicit GroupColorPicker(std::function<void(const std::string&)> chosen);

    // Shows the stored colour text (as the group's dot draws it).
    void show(const std::string& colorText);

    // The palette's buttons in kGroupPalette order, the custom field and its button.
    Gtk::Button& presetButton(std::size_t index) { return *presets_.at(index); }
    Gtk::Entry& customField() { return custom_; }
    Gtk::Button& customButton() { return *useCustom_; }
    // The refusal of a custom text that is not a colour; empty when none.
    std::string customError() const { return error_.get_visible() ? error_.get_text().raw() : std::string(); }

private:
    void choose(const std::string& hex);
    void chooseCustom();

    std::function<void(const std::string&)> chosen_;
    ColorDot face_;
    Gtk::Popover popover_;
    std::vector<Gtk::Button*> presets_;
    Gtk::Entry custom_;
    Gtk::Button* useCustom_ = nullptr;
    Gtk::Label error_;
};

}  // namespace kivo
