#pragma once
// Small widget helpers shared by the screens: icons from stored symbol names, accessible
// names for icon-only controls, and the round colour dots of groups.
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>

#include "ui/colors.h"

namespace kivo {

// The name screen readers and UI automation find the control by.
void setAccessibleLabel(Gtk::Widget& widget, const std::string& label);

// An image of the symbol's icon at the given pixel size.
Gtk::Image* makeSymbolImage(const std::string& symbol, int pixelSize);
// A symbol before a text as the button's face; the text is also its accessible name, which
// GTK does not take from a label inside a box.
Gtk::Box& setSymbolAndText(Gtk::Button& button, const std::string& symbol, const std::string& text,
                           int pixelSize = 16, int spacing = 8);

// A flat button showing only the symbol's icon, named for assistive technology.
Gtk::Button* makeIconButton(const std::string& symbol, int pixelSize, const std::string& accessibleLabel);

// A filled circle of the given diameter.
class ColorDot : public Gtk::DrawingArea {
public:
    ColorDot(int diameter, const Rgba& color);
    void setColor(const Rgba& color);

private:
    Rgba color_;
};

// The app's style sheet, installed once for the display.
void installAppStyles();

}  // namespace kivo
