/*
 * Implements the address editor's rules and actions: the submit check on three fields, the region
 * note built from a RegionCheck, the table of the seven editable fields, and the model's apply and
 * remove, which hand the working copy to the callbacks and then close the editor.
 */
#include "ui/address_editor_model.h"

#include <utility>


namespace kivo {

bool canApplyAddress(const AddressEntry& address) {
    return !address.contact.empty() && !address.phone.empty() && !address.street.empty();
}

std::string regionWarning(const AddressEntry& address) {
    return regionWarning(checkRegions(address.province, address.city, address.area));
}

std::string regionWarning(const RegionCheck& check) {
    std::string names;
    // Each flagged region adds its one-character name in the fixed order province, city, area,
    // with "、" between them; e.g. province and area flagged give "省、区".
    for (const auto& [flagged, name] : {std::pair{check.province, "省"}, {check.city, "市"}, {check.area, "区"}}) {
        if (!flagged) continue;
        if (!names.empty()) names += "、";
        names += name;
    }
    // With no flags, names stays empty and the result is an empty string, not the bare suffix.
    return names.empty() ? std::string() : names + "：未在全国行政区划中找到，请核对";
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
    // A disabled apply does nothing at all: no save, no apply, no dismiss.
    if (!canApply()) return;
    // A copy: the callbacks may end the editor that owns this model.
    const AddressEntry copy = address_;
    // The callbacks are copied as well, so they stay callable if onSave_ or onApply ends this
    // model; the order is save, then apply, then dismiss.
    auto onApply = onApply_;
    auto dismiss = dismiss_;
    onSave_(copy);
    onApply();
    dismiss();
}

void AddressEditorModel::remove() {
    // Copied before onDelete_ runs, for the same reason as in apply; a delete always closes the
    // editor.
    auto dismiss = dismiss_;
    onDelete_();
    dismiss();
}

}  // namespace kivo
