// The floating paste button and its preview: what a drag of the button ends in, the summary
// of what the address parser finds in the clipboard text, and the preview's actions.
#include "address/address_parser.h"
#include "model/defaults_store.h"
#include "ui/content_model.h"
#include "ui/fab_position.h"

namespace kivo {

std::string pasteParsedSummary(std::string_view text) {
    const ParsedAddress parsed = parseAddress(text);
    if (parsed.phone.empty() && parsed.street.empty()) return kPasteNotRecognisedSummary;
    // The two spaces stay when the name or the phone is missing.
    return "识别到：" + parsed.contact + " " + parsed.phone + " " + parsed.province + parsed.city + parsed.area +
           parsed.street;
}

void ContentModel::endFabDrag(double tx, double ty, double width, double height) {
    const FabDragEnd end = fabDragEnd({tx, ty}, {state_.fabX, state_.fabY}, width, height);
    if (end.tap) {
        preparePastePreview();
        return;
    }
    defaults_.setNumber(fabkeys::x, end.offset.x);
    defaults_.setNumber(fabkeys::y, end.offset.y);
    edit([&](ScreenState& s) {
        s.fabX = end.offset.x;
        s.fabY = end.offset.y;
    });
}

void ContentModel::openSettingsFromPastePreview() {
    setShowPastePreview(false);
    setShowSettings(true);
}

void ContentModel::pasteFromPreview() {
    // The text captured at the tap, not what the clipboard holds now; sent as it was read.
    const std::string text = state_.pastePreviewText;
    setShowPastePreview(false);
    sendPageScript(NavCommand{nav::PasteClipboard{text}});
}

}  // namespace kivo
