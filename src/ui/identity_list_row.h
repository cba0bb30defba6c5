#pragma once
// One recycled widget of the identity list: draws a section header, a group header, an
// identity row or a list button, whichever entry it is bound to. GTK's list view keeps about
// two hundred of these alive, so parts that only some entries show are made on first need.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "ui/identity_list.h"
#include "ui/widget_support.h"

namespace kivo {

class ContentModel;

class IdentityListRow : public Gtk::Box {
public:
    explicit IdentityListRow(ContentModel& model);
    void bind(const ListEntry& entry);

private:
    Gtk::Button& tick();
    Gtk::Button& chevron();
    Gtk::Image& buttonIcon();
    ColorDot& groupDot();
    ColorDot& rowDot();
    Gtk::Label& count();
    Gtk::Label& loggedOutMark();

    ContentModel& model_;
    ListEntry entry_;
    Gtk::Image currentMark_;
    Gtk::Box texts_;
    Gtk::Box titleLine_;
    Gtk::Label title_;
    Gtk::Label subtitle_;
    Gtk::Button edit_;
    // Made on first need, owned by the row's widget tree.
    Gtk::Button* tick_ = nullptr;
    Gtk::Image* tickImage_ = nullptr;
    Gtk::Button* chevron_ = nullptr;
    Gtk::Image* chevronImage_ = nullptr;
    Gtk::Image* buttonIcon_ = nullptr;
    ColorDot* groupDot_ = nullptr;
    ColorDot* rowDot_ = nullptr;
    Gtk::Label* count_ = nullptr;
    Gtk::Label* loggedOutMark_ = nullptr;
};

}  // namespace kivo
