#include "ui/address_editor_model.h"

namespace kivo {

bool canApplyAddress(const AddressEntry& address) {
    return !address.contact.empty() && !address.phone.empty() && !address.street.empty();
}

const std::array<AddressEditorField, 7> kAddressEditorFields = {{
    {"收货人", &AddressEntry::contact, false},
    {"手机号", &AddressEntry::phone, true},
    {"省", &AddressEntry::province, false},
    {"市", &AddressEntry::city, false},
    {"区", &AddressEntry::area, false},
    {"详细地址", &AddressEntry::street, false},
    {"标签", &AddressEntry::label, false},
}};

AddressEditorModel::AddressEditorModel(AddressEntry record, Save onSave, Action onDelete, Action onApply,
                                       Action dismiss)
    : address_(std::move(record)), onSave_(std::move(onSave)), onDelete_(std::move(onDelete)),
      onApply_(std::move(onApply)), dismiss_(std::move(dismiss)) {}

void AddressEditorModel::apply() {
    if (!canApply()) return;
    // A copy: the callbacks may end the editor that owns this model.
    const AddressEntry copy = address_;
    auto onApply = onApply_;
    auto dismiss = dismiss_;
    onSave_(copy);
    onApply();
    dismiss();
}

void AddressEditorModel::remove() {
    auto dismiss = dismiss_;
    onDelete_();
    dismiss();
}

}  // namespace kivo
