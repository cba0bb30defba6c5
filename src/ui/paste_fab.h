#pragma once
// The floating paste button: a capsule laid over the web area at its bottom-trailing corner.
// A tap opens the paste preview; a drag moves it and the screen model keeps the new place.
#include <gtkmm/button.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>

namespace kivo {

class ContentModel;

inline constexpr const char* kPasteFabLabel = "快捷粘贴";

class PasteFab : public Gtk::Button {
public:
    // `model` must outlive the button.
    explicit PasteFab(ContentModel& model);

    // Lays the button over the overlay's child; the overlay places it from then on.
    void placeOver(Gtk::Overlay& overlay);
    // Shows the button while a web page is shown and the setting allows it, at the stored place.
    void refresh(bool browserShown);

    // The drag's translation so far, in the overlay's points; zero when no drag runs.
    double dragX() const { return dragX_; }
    double dragY() const { return dragY_; }

private:
    // Where the pointer is now, in the overlay's points (the button itself moves during the drag).
    bool pointerInOverlay(double& x, double& y);
    void followDrag();
    void endDrag();
    bool placeChild(Gtk::Widget* child, Gdk::Rectangle& allocation);

    ContentModel& model_;
    Gtk::Overlay* overlay_ = nullptr;
    Glib::RefPtr<Gtk::GestureDrag> drag_;
    double startX_ = 0.0;
    double startY_ = 0.0;
    double dragX_ = 0.0;
    double dragY_ = 0.0;
    double shownX_ = 0.0;
    double shownY_ = 0.0;
};

}  // namespace kivo
