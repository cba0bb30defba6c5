#pragma once
// Real pointer input through the X server (XTEST), for the floating button's tap and drag:
// GTK gets it as it gets a user's mouse. Points are in the widget's own coordinates.
#include <gtk/gtk.h>

namespace kivo::test {

// True when the display is an X11 one with the XTEST extension.
bool pointerAvailable();
// Moves the pointer over (x, y) of the widget.
bool movePointer(GtkWidget* widget, double x, double y);
// Presses or releases a button (the first unless told) where the pointer is.
void pressButton(bool down, unsigned button = 1);

}  // namespace kivo::test
