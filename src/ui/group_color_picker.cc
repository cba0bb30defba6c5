/*
 * Builds a menu button whose face is a colour dot and whose popover holds a grid of preset colour
 * buttons, then a custom hex field with its own button and error line. A preset click and an
 * accepted custom text both go through choose, which closes the popover, repaints the face and
 * then calls the chosen callback. show only repaints the face, so a refresh from the store never
 * reports a choice back.
 */
#include "ui/group_color_picker.h"

#include <gtkmm/grid.h>

#include "ui/colors.h"

namespace kivo {

namespace {

// Presets fill rows of six, left to right: for example, the palette entry at index 8 lands at
// column 8 % 6 = 2 of row 8 / 6 = 1.
constexpr int kColumns = 6;
constexpr const char* kCustomError = "请输入 #RRGGBB 形式的颜色，例如 #EC4899";

}  // namespace

GroupColorPicker::GroupColorPicker(std::function<void(const std::string&)> chosen)
    : chosen_(std::move(chosen)), face_(22, kSystemBlue) {
    set_child(face_);
    set_has_frame(false);
    setAccessibleLabel(*this, "颜色");

    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 8);
    content->set_margin(8);
    auto* palette = Gtk::make_managed<Gtk::Label>("预设颜色");
    palette->set_xalign(0);
    palette->add_css_class("kivo-subtitle");
    content->append(*palette);

    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(6);
    grid->set_column_spacing(6);
    for (std::size_t i = 0; i < kGroupPalette.size(); ++i) {
        const NamedColor& color = kGroupPalette[i];
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_child(*Gtk::make_managed<ColorDot>(26, groupColor(color.hex)));
        button->set_has_frame(false);
        setAccessibleLabel(*button, color.name);
        button->set_tooltip_text(color.name);
        // Each preset passes its palette hex straight to choose, without the check that custom
        // text goes through.
        button->signal_clicked().connect([this, hex = std::string(color.hex)] { choose(hex); });
        grid->attach(*button, static_cast<int>(i % kColumns), static_cast<int>(i / kColumns));
        presets_.push_back(button);
    }
    content->append(*grid);

    auto* customTitle = Gtk::make_managed<Gtk::Label>("自定义颜色");
    customTitle->set_xalign(0);
    customTitle->add_css_class("kivo-subtitle");
    content->append(*customTitle);
    auto* customRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    custom_.set_placeholder_text("#RRGGBB");
    // The length cap is looser than the seven characters of #RRGGBB; whether the text is a colour
    // is decided only by customColorHex in chooseCustom.
    custom_.set_max_length(9);
    custom_.set_width_chars(9);
    custom_.set_hexpand(true);
    setAccessibleLabel(custom_, "自定义颜色");
    custom_.signal_activate().connect([this] { chooseCustom(); });
    // Any edit hides a refusal already shown, so customError reports empty again until the next
    // failed attempt.
    custom_.signal_changed().connect([this] { error_.set_visible(false); });
    useCustom_ = Gtk::make_managed<Gtk::Button>("使用");
    useCustom_->signal_clicked().connect([this] { chooseCustom(); });
    customRow->append(custom_);
    customRow->append(*useCustom_);
    content->append(*customRow);
    error_.set_text(kCustomError);
    error_.set_xalign(0);
    error_.set_wrap(true);
    error_.set_max_width_chars(20);
    error_.add_css_class("error");
    error_.add_css_class("kivo-caption");
    error_.set_visible(false);
    content->append(error_);

    popover_.set_child(*content);
    set_popover(popover_);
}

void GroupColorPicker::show(const std::string& colorText) { face_.setColor(groupColor(colorText)); }

void GroupColorPicker::choose(const std::string& hex) {
    popover_.popdown();
    show(hex);
    if (chosen_) chosen_(hex);
}

// Enter in the field and the 使用 button both land here. On success the field is emptied before
// choose runs; on failure the text stays for correction and only the error line appears.
void GroupColorPicker::chooseCustom() {
    if (auto hex = customColorHex(custom_.get_text().raw())) {
        error_.set_visible(false);
        custom_.set_text("");
        choose(*hex);
    } else {
        error_.set_visible(true);
    }
}

}  // namespace kivo
