#pragma once
// "编辑地址": the seven fields of one address on a working copy, the apply button (enabled
// once contact, phone and street are filled) and the delete button. Drawn from an
// AddressEditorModel, which decides everything.
#include <array>
#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <memory>

#include "ui/address_editor_model.h"
#include "ui/entry_row.h"

namespace kivo {

class AddressEditorView : public Gtk::Box {
public:
    // `checkRegions`: mark a province, city or district the national division table does not
    // know, as the confirmation of a pasted address does.
    explicit AddressEditorView(AddressEditorModel model, bool checkRegions = false);

    static constexpr const char* kTitle = "编辑地址";

    const AddressEditorModel& model() const { return model_; }
    // The fields in the order of kAddressEditorFields.
    EntryRow& field(std::size_t index) { return *fields_[index]; }
    Gtk::Button& applyButton() { return apply_; }
    Gtk::Button& deleteButton() { return delete_; }
    // A second use of the working copy under "添加并设为默认", enabled with it: `use` gets
    // the working copy.
    Gtk::Button* secondApplyButton() const { return secondApply_; }
    Gtk::Button& addSecondApply(const char* symbol, const char* text, std::function<void(const AddressEntry&)> use);
    // The note under the fields about regions to check; empty when there is none.
    std::string regionNote() const { return regionNote_.get_visible() ? regionNote_.get_text().raw() : std::string(); }

private:
    void refresh();

    AddressEditorModel model_;
    std::array<std::unique_ptr<EntryRow>, kAddressEditorFields.size()> fields_;
    Gtk::Button apply_;
    Gtk::Button delete_;
    Gtk::Button* secondApply_ = nullptr;
    Gtk::Label regionNote_;
    bool checkRegions_;
};

}  // namespace kivo
