#pragma once
// The address editor without its widgets: a working copy of one address that the text
// fields change, and the two actions. Nothing reaches the store except through the
// callbacks, so leaving the editor any other way discards the edits.
#include <array>
#include <functional>
#include <string>

#include "address/region_check.h"
#include "model/records.h"

namespace kivo {

// Whether an address may be submitted: contact, phone and street are not empty. Exactly
// empty: a single space counts as filled.
bool canApplyAddress(const AddressEntry& address);

// The note under a confirmed address's fields when its province, city or district is filled
// but not a place of the national division table: "省、区：未在全国行政区划中找到，请核对"; empty
// when every filled region is confirmed.
std::string regionWarning(const AddressEntry& address);
// The same note for a check already made.
std::string regionWarning(const RegionCheck& check);

// The editor's seven text fields, in the order they are shown.
struct AddressEditorField {
    const char* title;  // the field's name, shown in it and above its text
    std::string AddressEntry::*member;
    bool phoneNumber;  // typed on a phone-number keypad
};
extern const std::array<AddressEditorField, 7> kAddressEditorFields;

class AddressEditorModel {
public:
    using Save = std::function<void(const AddressEntry&)>;
    using Action = std::function<void()>;

    // The working copy starts as `record`. `dismiss` closes the editor.
    AddressEditorModel(AddressEntry record, Save onSave, Action onDelete, Action onApply, Action dismiss);

    const AddressEntry& address() const { return address_; }
    // One field of the working copy (a member of AddressEntry other than its id).
    void setField(std::string AddressEntry::*member, std::string value) { address_.*member = std::move(value); }

    bool canApply() const { return canApplyAddress(address_); }
    // "添加并设为默认": save the working copy, apply, close. Does nothing while disabled.
    void apply();
    // "删除这条地址": delete, close; no confirmation step.
    void remove();

private:
    AddressEntry address_;
    Save onSave_;
    Action onDelete_;
    Action onApply_;
    Action dismiss_;
};

}  // namespace kivo
