#pragma once
// "管理分组": rename, recolour, delete and add colour groups; every change stored at once.
#include <map>
#include <memory>

#include <gtkmm/listbox.h>

#include "model/uuid.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;
class GroupColorPicker;

class GroupManagerSheet : public SheetWindow {
public:
    GroupManagerSheet(Gtk::Window& parent, ContentModel& model);
    ~GroupManagerSheet() override;

    // The colour control of the group's row; null when the group has none.
    GroupColorPicker* colorPicker(const Uuid& groupID) const;

private:
    class GroupRow;
    // Keeps the row of each group, so that a row being typed in is never rebuilt.
    void refresh();

    ContentModel& model_;
    Gtk::ListBox* list_ = nullptr;
    std::map<Uuid, GroupRow*> rows_;
};

}  // namespace kivo
