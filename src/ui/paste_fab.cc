#include "ui/paste_fab.h"

#include <cmath>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "browser/glib_handles.h"
#include "ui/content_model.h"
#include "ui/fab_position.h"
#include "ui/widget_support.h"

namespace kivo {

PasteFab::PasteFab(ContentModel& model) : model_(model) {
    add_css_class("kivo-fab");
    set_focus_on_click(false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    row->append(*makeSymbolImage("doc.on.clipboard.fill", 16));
    row->append(*Gtk::make_managed<Gtk::Label>(kPasteFabLabel));
    set_child(*row);
    setAccessibleLabel(*this, kPasteFabLabel);
    set_halign(Gtk::Align::END);
    set_valign(Gtk::Align::END);

    // Every press starts the drag, and its end alone decides between a tap and a move: the
    // button's own click would also fire when a drag ends over it, so it hears no pointer.
    // The keyboard still activates the button as a tap.
    auto controllers = GObjectHandle<GListModel>::adopt(gtk_widget_observe_controllers(GTK_WIDGET(gobj())));
    for (guint i = 0; i < g_list_model_get_n_items(controllers.get()); ++i) {
        auto controller = GObjectHandle<GtkEventController>::adopt(
            static_cast<GtkEventController*>(g_list_model_get_item(controllers.get(), i)));
        if (GTK_IS_GESTURE_CLICK(controller.get()))
            gtk_event_controller_set_propagation_phase(controller.get(), GTK_PHASE_NONE);
    }
    drag_ = Gtk::GestureDrag::create();
    drag_->signal_drag_begin().connect([this](double x, double y) {
        if (!overlay_ || !translate_coordinates(*overlay_, x, y, startX_, startY_)) startX_ = startY_ = 0.0;
        dragX_ = dragY_ = 0.0;
    });
    drag_->signal_drag_update().connect([this](double, double) { followDrag(); });
    drag_->signal_drag_end().connect([this](double, double) { endDrag(); });
    add_controller(drag_);
    signal_clicked().connect([this] { model_.preparePastePreview(); });
}

void PasteFab::placeOver(Gtk::Overlay& overlay) {
    overlay_ = &overlay;
    overlay.add_overlay(*this);
    overlay.signal_get_child_position().connect(sigc::mem_fun(*this, &PasteFab::placeChild), false);
}

void PasteFab::refresh(bool browserShown) {
    const ScreenState& s = model_.state();
    set_visible(browserShown && s.fabEnabled);
    if (overlay_ && (s.fabX != shownX_ || s.fabY != shownY_)) overlay_->queue_allocate();
}

bool PasteFab::pointerInOverlay(double& x, double& y) {
    double startX = 0.0, startY = 0.0, offsetX = 0.0, offsetY = 0.0;
    if (!overlay_ || !drag_->get_start_point(startX, startY) || !drag_->get_offset(offsetX, offsetY)) return false;
    // Both points are in the button's coordinates as it is placed now.
    return translate_coordinates(*overlay_, startX + offsetX, startY + offsetY, x, y);
}

void PasteFab::followDrag() {
    double x = 0.0, y = 0.0;
    if (!pointerInOverlay(x, y)) return;
    dragX_ = x - startX_;
    dragY_ = y - startY_;
    overlay_->queue_allocate();
}

void PasteFab::endDrag() {
    followDrag();
    const double tx = dragX_;
    const double ty = dragY_;
    dragX_ = dragY_ = 0.0;
    if (overlay_) overlay_->queue_allocate();
    // The window's size stands for the screen's.
    auto* window = dynamic_cast<Gtk::Window*>(get_root());
    const double width = window ? window->get_width() : 0.0;
    const double height = window ? window->get_height() : 0.0;
    model_.endFabDrag(tx, ty, width, height);
}

bool PasteFab::placeChild(Gtk::Widget* child, Gdk::Rectangle& allocation) {
    if (child != this || !overlay_) return false;
    int minWidth = 0, width = 0, minHeight = 0, height = 0, baseline = 0;
    measure(Gtk::Orientation::HORIZONTAL, -1, minWidth, width, baseline, baseline);
    measure(Gtk::Orientation::VERTICAL, width, minHeight, height, baseline, baseline);
    const ScreenState& s = model_.state();
    shownX_ = s.fabX;
    shownY_ = s.fabY;
    // The padded button at the trailing bottom corner, moved by the stored offset and the drag.
    const double x = overlay_->get_width() - width - kFabPadding + s.fabX + dragX_;
    const double y = overlay_->get_height() - height - kFabPadding + s.fabY + dragY_;
    allocation = Gdk::Rectangle(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), width, height);
    return true;
}

}  // namespace kivo
