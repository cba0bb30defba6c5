#include "ui/paste_confirm_sheet.h"

#include "ui/address_editor_view.h"
#include "ui/address_editors.h"
#include "ui/batch_submit_model.h"
#include "ui/content_model.h"

namespace kivo {

PasteConfirmSheet::PasteConfirmSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "核对地址", [&model] { model.setShowPasteConfirm(false); }) {
    addTrailingButton("完成", [&model] { model.setShowPasteConfirm(false); });
    // The working copy is made once: changes of the list while the sheet is open do not
    // replace the edits.
    if (auto editorModel = pasteConfirmEditor(model)) {
        editor_ = Gtk::make_managed<AddressEditorView>(std::move(*editorModel), true);
        setContent(*editor_);
        if (BatchSubmitModel* batch = model.batchSubmit()) {
            editor_->addSecondApply("person.crop.circle.fill", "提交到多个身份…", [&model, batch](const AddressEntry& edited) {
                model.savePastedAddress(edited);
                batch->openPicker(edited);
            });
        }
    }
}

}  // namespace kivo
