#pragma once
// "移到分组（N 个）": moves the ticked identities to a group or out of every group.
#include <gtkmm/listbox.h>

#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class GroupMoveSheet : public SheetWindow {
public:
    GroupMoveSheet(Gtk::Window& parent, ContentModel& model);
};

}  // namespace kivo
