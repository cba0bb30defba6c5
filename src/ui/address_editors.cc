/*
 * Connects an AddressEditorModel to the ContentModel for the two places it opens from: a stored
 * address-book row and the pasted-address confirmation.
 */
#include "ui/address_editors.h"

#include <memory>

#include "model/profile_store.h"
#include "ui/content_model.h"

namespace kivo {

AddressEditorModel storedAddressEditor(ContentModel& model, const AddressEntry& record, std::function<void()> dismiss) {
    // onApply has no argument: it submits what onSave was just given.
    auto saved = std::make_shared<AddressEntry>(record);
    return AddressEditorModel(
        record,
        [&model, saved](const AddressEntry& edited) {
            *saved = edited;
            model.saveAddress(edited);
        },
        [&model, id = record.id] { model.deleteAddress(id); },
        [&model, saved] { model.applyAddress(*saved); },
        std::move(dismiss));
}

std::optional<AddressEditorModel> pasteConfirmEditor(ContentModel& model) {
    // No position means there is nothing to confirm, so no editor is built.
    const auto p = model.pasteConfirmPosition();
    if (!p) return std::nullopt;
    // Copied from the store by position; the callbacks keep only its id and the model.
    const AddressEntry record = model.store().addresses()[*p];
    return AddressEditorModel(
        record, [&model](const AddressEntry& edited) { model.savePastedAddress(edited); },
        [&model, id = record.id] { model.deleteAddress(id); }, [&model] { model.applyPastedAddress(); },
        [&model] { model.setShowPasteConfirm(false); });
}

}  // namespace kivo
