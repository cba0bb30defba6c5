#pragma once
// "编辑地址": the seven fields of one address on a working copy, the apply button (enabled
// once contact, phone and street are filled) and the delete button. Drawn from an
// AddressEditorModel, which decides everything.
#include <array>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <memory>

#include "ui/address_editor_model.h"
#include "ui/entry_row.h"

namespace kivo {

class AddressEditorView : public Gtk::Box {
public:
    explicit AddressEditorView(AddressEditorModel model);

    static constexpr const char* kTitle = "编辑地址";

    const AddressEditorModel& model() const { return model_; }
    // The fields in the order of kAddressEditorFields.
    EntryRow& field(std::size_t index) { return *fields_[index]; }
    Gtk::Button& applyButton() { return apply_; }
    Gtk::Button& deleteButton() { return delete_; }

private:
    void refresh();

    AddressEditorModel model_;
    std::array<std::unique_ptr<EntryRow>, kAddressEditorFields.size()> fields_;
    Gtk::Button apply_;
    Gtk::Button delete_;
};

}  // namespace kivo
