/*
 * Small builders shared by the screens: symbol images through iconForSymbol, buttons with a symbol
 * and a text, accessible names, round colour dots, and the app's style sheet. The kivo-* CSS
 * classes used on widgets elsewhere are defined in kStyles, and they take effect once
 * installAppStyles has added the sheet to the display.
 */
#include "ui/widget_support.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include "ui/symbol_icons.h"

namespace kivo {

namespace {

// Sizes follow the phone layout, one point to one pixel.
constexpr const char* kStyles = R"css(
.kivo-toolbar { background-color: #ffffff; }
.kivo-round {
  min-width: 44px; min-height: 44px; padding: 0; border-radius: 22px;
  background: rgb(248, 248, 249); color: #000000;
  border: 1px solid rgba(0, 0, 0, 0.07); box-shadow: none;
}
.kivo-capsule { background-color: rgb(99, 99, 99); border-radius: 21px; min-height: 42px; }
.kivo-capsule button, .kivo-capsule entry, .kivo-capsule text {
  color: #ffffff; background: none; border: none; box-shadow: none; outline: none;
  min-height: 42px; padding-top: 0; padding-bottom: 0;
}
.kivo-capsule .kivo-capsule-side { min-width: 34px; padding-left: 0; padding-right: 0; }
.kivo-capsule .kivo-host { font-size: 15px; font-weight: normal; }
.kivo-capsule entry { font-size: 15px; caret-color: #ffffff; }
.kivo-capsule entry placeholder, .kivo-capsule text placeholder { color: rgba(255, 255, 255, 0.6); }
.kivo-progress trough, .kivo-progress progress { min-height: 2px; }
.kivo-hint { color: alpha(currentColor, 0.55); }
.kivo-section-header { font-weight: bold; font-size: 13px; color: alpha(currentColor, 0.6); }
.kivo-subtitle { font-size: 12px; color: alpha(currentColor, 0.6); }
.kivo-tick, .kivo-current { color: #007aff; }
.kivo-secondary { color: alpha(currentColor, 0.55); }
.kivo-fab, .kivo-fab:hover, .kivo-fab:active {
  background: rgb(92.5%, 12.9%, 37.6%); color: #ffffff; border: none; border-radius: 999px;
  font-size: 14px; font-weight: 600; padding: 10px 14px; min-height: 0; min-width: 0;
  box-shadow: 0 3px 6px rgba(0, 0, 0, 0.18);
}
.kivo-preview-text { background-color: rgb(242, 242, 247); border-radius: 10px; }
.kivo-tile {
  min-height: 76px; padding: 0; border-radius: 18px; border: none; box-shadow: none;
  background: rgb(242, 242, 247); color: #007aff;
}
.kivo-caption { font-size: 12px; }
.kivo-caption2 { font-size: 11px; }
entry.kivo-caption2 { min-height: 28px; }
.kivo-link { color: #007aff; }
button.kivo-destructive, button.kivo-destructive label, button.kivo-destructive image { color: @error_color; }
)css";

}  // namespace

void setAccessibleLabel(Gtk::Widget& widget, const std::string& label) {
    // The trailing -1 ends the variadic property list; the call replaces the accessible label GTK
    // would otherwise derive.
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, label.c_str(), -1);
}

Gtk::Box& setSymbolAndText(Gtk::Button& button, const std::string& symbol, const std::string& text, int pixelSize,
                           int spacing) {
    // The box holds the image followed by the label, and it is returned so that callers can append
    // more widgets.
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, spacing);
    box->append(*makeSymbolImage(symbol, pixelSize));
    box->append(*Gtk::make_managed<Gtk::Label>(text));
    button.set_child(*box);
    setAccessibleLabel(button, text);
    return *box;
}

Gtk::Image* makeSymbolImage(const std::string& symbol, int pixelSize) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    // A symbol missing from the table gets the generic fallback icon rather than an empty image.
    image->set_from_icon_name(iconForSymbol(symbol));
    image->set_pixel_size(pixelSize);
    return image;
}

Gtk::Button* makeIconButton(const std::string& symbol, int pixelSize, const std::string& accessibleLabel) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_child(*makeSymbolImage(symbol, pixelSize));
    button->set_has_frame(false);
    // The tooltip repeats the accessible name, because the button shows no text of its own.
    button->set_tooltip_text(accessibleLabel);
    setAccessibleLabel(*button, accessibleLabel);
    return button;
}

ColorDot::ColorDot(int diameter, const Rgba& color) : color_(color) {
    // The content size and the centred alignment keep the area a diameter-sized square instead of
    // stretching it to fill its parent.
    set_content_width(diameter);
    set_content_height(diameter);
    set_valign(Gtk::Align::CENTER);
    set_halign(Gtk::Align::CENTER);
    // The draw function reads color_ on every draw, so setColor only needs to queue a redraw.
    set_draw_func([this](const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
        cr->set_source_rgba(color_.red, color_.green, color_.blue, color_.alpha);
        // The radius is half of the shorter side, centred in the area: a 12×14 area gives a circle
        // of radius 6 centred at (6, 7), and the circle stays round when the allocation is not
        // square.
        cr->arc(width / 2.0, height / 2.0, std::min(width, height) / 2.0, 0, 2 * 3.14159265358979);
        cr->fill();
    });
}

void ColorDot::setColor(const Rgba& color) {
    // An equal colour returns early and skips the redraw.
    if (color == color_) return;
    color_ = color;
    queue_draw();
}

void installAppStyles() {
    // The static flag makes repeated calls do nothing. The function needs a default display, so it
    // has to run after GTK has opened one.
    static bool installed = false;
    if (installed) return;
    installed = true;
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(kStyles);
    // Application priority places these rules above the theme's rules.
    Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), provider,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace kivo
