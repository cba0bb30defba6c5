/*
 * Drives the real X pointer for UI tests by reducing the default GDK display to its Xlib Display
 * and sending XTEST fake motion and button events, each flushed at once so GTK gets them as it
 * would a user's mouse. movePointer maps a widget-local point to root-window pixels through the
 * native widget, its surface offset and the X server. pressButton acts wherever the pointer
 * already is, so a move has to come first.
 */
#include "fab_pointer.h"

#include <cmath>

#include <gdk/x11/gdkx.h>
#include <X11/extensions/XTest.h>

namespace kivo::test {

namespace {

Display* xDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    // Null under a non-X11 backend or with no display, and each caller below then gives up.
    if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    return gdk_x11_display_get_xdisplay(display);
}

}  // namespace

bool pointerAvailable() {
    Display* x = xDisplay();
    int event = 0, error = 0, major = 0, minor = 0;
    return x && XTestQueryExtension(x, &event, &error, &major, &minor);
}

bool movePointer(GtkWidget* widget, double x, double y) {
    Display* display = xDisplay();
    GtkNative* native = gtk_widget_get_native(widget);
    if (!display || !native) return false;
    graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y));
    graphene_point_t out;
    if (!gtk_widget_compute_point(widget, GTK_WIDGET(native), &in, &out)) return false;
    // Without this offset the point would land off by the width of the surface's margin.
    double shiftX = 0, shiftY = 0;  // where the native widget sits in its surface (shadows)
    gtk_native_get_surface_transform(native, &shiftX, &shiftY);
    const Window surface = gdk_x11_surface_get_xid(gtk_native_get_surface(native));
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Rounds to the nearest pixel before the server translates surface coordinates to root ones;
    // the child window it reports is not used.
    if (!XTranslateCoordinates(display, surface, DefaultRootWindow(display), static_cast<int>(std::lround(out.x + shiftX)),
                               static_cast<int>(std::lround(out.y + shiftY)), &rootX, &rootY, &child))
        return false;
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    // Flushing sends the fake event now instead of leaving it queued until the next request.
    XFlush(display);
    return true;
}

void pressButton(bool down, unsigned button) {
    Display* display = xDisplay();
    if (!display) return;
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XFlush(display);
}

}  // namespace kivo::test
