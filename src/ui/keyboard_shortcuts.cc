#include "ui/keyboard_shortcuts.h"

#include "ui/content_model.h"

namespace kivo {

bool runKeyCommand(KeyCommand command, ContentModel& model) {
    switch (command) {
    case KeyCommand::editAddress: model.beginAddressEditing(); return true;
    case KeyCommand::reload: model.reload(); return true;
    case KeyCommand::back: model.back(); return true;
    case KeyCommand::forward: model.forward(); return true;
    case KeyCommand::quit:
    case KeyCommand::showShortcuts: return false;
    }
    return false;
}

}  // namespace kivo
