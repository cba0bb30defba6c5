#pragma once
// The white bar at the bottom of the main screen: back, the address capsule (shortcuts,
// address field, reload) and the identity list button.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

namespace kivo {

class ContentModel;

class BottomToolbar : public Gtk::Box {
public:
    explicit BottomToolbar(ContentModel& model);

    // The capsule is min(window width × 0.585, 230) wide.
    void fitToWindowWidth(int windowWidth);
    // Redraws from the screen state and the browser bindings.
    void refresh();

    Gtk::Button& identitiesButton() { return *identities_; }
    Gtk::Entry& addressEntry() { return entry_; }
    Gtk::Widget& capsule() { return capsule_; }
    Gtk::Label& hostLabel() { return hostLabel_; }

private:
    ContentModel& model_;
    Gtk::Button* back_ = nullptr;
    Gtk::Button* identities_ = nullptr;
    Gtk::Box capsule_;
    Gtk::Stack field_;
    Gtk::Button hostButton_;
    Gtk::Label hostLabel_;
    Gtk::Entry entry_;
    bool wasEditing_ = false;
};

// A round 44 × 44 toolbar button with the symbol's icon at `size` pixels.
Gtk::Button* makeRoundButton(const std::string& symbol, int size, const std::string& accessibleLabel);

}  // namespace kivo
