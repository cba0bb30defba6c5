#pragma once
// "收货地址": the address book. A navigation stack: the list (paste and recognise, one row
// per stored address, add a blank one) and, pushed over it, the editor of a tapped row.
// On a desktop there is no swipe: each row's delete button removes that row's position.
#include <gtkmm/listbox.h>
#include <gtkmm/stack.h>

#include "browser/main_loop_tasks.h"
#include "ui/sheet_window.h"

namespace kivo {

class AddressEditorView;
class ContentModel;

class AddressBookSheet : public SheetWindow {
public:
    AddressBookSheet(Gtk::Window& parent, ContentModel& model);
    ~AddressBookSheet() override;

    Gtk::Button& pasteButton() { return *paste_; }
    Gtk::Button& addButton() { return *add_; }
    Gtk::ListBox& rows() { return *rows_; }
    // "上次批量提交结果" when a batch log is kept; null otherwise.
    Gtk::Button* lastRunButton() const { return lastRun_; }
    // The delete button of the row at `position`; null past the end.
    Gtk::Button* deleteButton(std::size_t position) const;
    // The pushed editor; null while the list is shown.
    AddressEditorView* editor() const { return editor_; }
    // Back from the editor to the list; its edits are dropped.
    void pop();
    // Escape leaves the pushed editor first, then the book.
    void escape() override;

private:
    void refreshRows();
    void push(std::size_t position);

    ContentModel& model_;
    Gtk::Stack stack_;
    Gtk::Widget* listPage_ = nullptr;
    Gtk::Button* paste_ = nullptr;
    Gtk::Button* lastRun_ = nullptr;
    Gtk::Button* add_ = nullptr;
    Gtk::ListBox* rows_ = nullptr;
    std::vector<Gtk::Button*> deleteButtons_;
    Gtk::Button* back_ = nullptr;
    Gtk::Button* done_ = nullptr;
    AddressEditorView* editor_ = nullptr;
    MainLoopTasks tasks_;
};

}  // namespace kivo
