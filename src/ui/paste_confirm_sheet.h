#pragma once
// "核对地址": the editor on the address just pasted into the address book, opened over it, so
// that the user checks the address before submitting it. "完成" keeps the address as parsed.
#include "ui/sheet_window.h"

namespace kivo {

class AddressEditorView;
class ContentModel;

class PasteConfirmSheet : public SheetWindow {
public:
    PasteConfirmSheet(Gtk::Window& parent, ContentModel& model);

    // Null when the pasted address is no longer in the list: the sheet shows nothing.
    AddressEditorView* editor() const { return editor_; }

private:
    AddressEditorView* editor_ = nullptr;
};

}  // namespace kivo
