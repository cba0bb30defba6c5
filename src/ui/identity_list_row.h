#pragma once
// One recycled widget of the identity list: draws a section header, a group header, an
// identity row or a list button, whichever entry it is bound to.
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
    ContentModel& model_;
    ListEntry entry_;
    Gtk::Button tick_;
    Gtk::Image tickImage_;
    Gtk::Button chevron_;
    Gtk::Image chevronImage_;
    Gtk::Image currentMark_;
    Gtk::Image buttonIcon_;
    ColorDot groupDot_;
    Gtk::Box texts_;
    Gtk::Box titleLine_;
    Gtk::Label title_;
    ColorDot rowDot_;
    Gtk::Label subtitle_;
    Gtk::Box spacer_;
    Gtk::Label count_;
    Gtk::Button edit_;
};

}  // namespace kivo
