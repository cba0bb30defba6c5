#pragma once
// The two places the address editor is opened from, with their callbacks on the screen
// model: a stored row of the address book, and the confirmation sheet of a pasted address.
#include <functional>
#include <optional>

#include "ui/address_editor_model.h"

namespace kivo {

class ContentModel;

// The editor for a stored address. Applying submits the address as just saved (the working
// copy) and closes the address book. `dismiss` pops the editor.
AddressEditorModel storedAddressEditor(ContentModel& model, const AddressEntry& record, std::function<void()> dismiss);

// The confirmation sheet's editor for the address at pasteConfirmPosition(); none when there
// is no such address. Applying submits the address as saved there and closes both sheets;
// dismissing closes the confirmation sheet.
std::optional<AddressEditorModel> pasteConfirmEditor(ContentModel& model);

}  // namespace kivo
