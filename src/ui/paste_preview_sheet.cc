/*
 * Builds the "快捷粘贴" sheet: a scrolling, selectable copy of the captured clipboard text, a line
 * saying what the parser makes of it, and buttons that hand off to the model's settings and paste
 * actions. The sheet keeps no text of its own. refresh copies the model's pastePreviewText into
 * the labels when the sheet is built and after each change signal of the model, so text the model
 * captures later shows up in the open sheet. Cancel does what closing the window does: it asks the
 * model to stop showing the preview.
 */
#include "ui/paste_preview_sheet.h"

#include <gtkmm/box.h>

#include "ui/content_model.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

// Used both as the column's margin and as the text's inner margin inside its scroller.
constexpr int kStandardPadding = 16;
// The scroller grows with the text up to this height; longer text scrolls inside it.
constexpr int kTextMaxHeight = 200;

// A button with a symbol and a label side by side.
void dressButton(Gtk::Button& button, const std::string& symbol, const std::string& label) {
    setSymbolAndText(button, symbol, label, 16, 6).set_halign(Gtk::Align::CENTER);
}

}  // namespace

PastePreviewSheet::PastePreviewSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "快捷粘贴", [&model] { model.setShowPastePreview(false); }), model_(model) {
    // A question to answer before going on: assistive tools announce it as a dialog.
    g_object_set(gobj(), "accessible-role", GTK_ACCESSIBLE_ROLE_DIALOG, nullptr);
    // Cancel only clears the model's flag, like the close action given to SheetWindow above.
    auto* cancel = Gtk::make_managed<Gtk::Button>("取消");
    cancel->signal_clicked().connect([this] { model_.setShowPastePreview(false); });
    packTrailing(*cancel);

    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 14);
    column->set_margin(kStandardPadding);

    auto* heading = Gtk::make_managed<Gtk::Label>("剪贴板里的内容");
    heading->add_css_class("heading");
    heading->set_xalign(0);
    column->append(*heading);

    text_.set_selectable(true);
    text_.set_wrap(true);
    // WORD_CHAR breaks inside a word when it doesn't fit, so a pasted run without spaces still
    // wraps instead of widening the sheet.
    text_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    text_.set_xalign(0);
    text_.set_yalign(0);
    text_.set_halign(Gtk::Align::FILL);
    text_.set_hexpand(true);
    text_.set_margin(kStandardPadding);
    textScroller_.set_child(text_);
    textScroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    textScroller_.set_overlay_scrolling(false);  // the scroll indicator stays visible
    textScroller_.set_propagate_natural_height(true);
    textScroller_.set_max_content_height(kTextMaxHeight);
    textScroller_.add_css_class("kivo-preview-text");
    // Children are clipped to the scroller's box, so the text can't draw past the frame styled by
    // kivo-preview-text.
    textScroller_.set_overflow(Gtk::Overflow::HIDDEN);
    column->append(textScroller_);

    summary_.add_css_class("caption");
    summary_.add_css_class("kivo-secondary");
    summary_.set_wrap(true);
    summary_.set_xalign(0);
    column->append(summary_);

    // The expanding empty box takes the spare height, which keeps the buttons at the bottom of a
    // tall sheet.
    auto* space = Gtk::make_managed<Gtk::Box>();
    space->set_vexpand(true);
    column->append(*space);

    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    dressButton(settings_, "gearshape", "设置");
    settings_.signal_clicked().connect([this] { model_.openSettingsFromPastePreview(); });
    dressButton(paste_, "doc.on.clipboard.fill", "粘贴到输入框");
    paste_.add_css_class("suggested-action");
    paste_.signal_clicked().connect([this] { model_.pasteFromPreview(); });
    buttons->append(settings_);
    buttons->append(paste_);
    column->append(*buttons);

    setContent(*column);
    // The selectable text would take the first focus and show itself all selected.
    set_focus(paste_);
    // track_obj ends the connection when the sheet is destroyed, since the model outlives the
    // sheet and keeps emitting.
    model_.signalChanged.connect(sigc::track_obj([this] { refresh(); }, *this));
    refresh();
}

PastePreviewSheet::~PastePreviewSheet() = default;

void PastePreviewSheet::refresh() {
    const std::string& text = model_.state().pastePreviewText;
    // An unchanged text is not set again, which keeps the user's selection and skips reparsing.
    // The empty-summary test makes the first call fill both labels even when the captured text is
    // as empty as the new label.
    if (text_.get_text().raw() == text && !summary_.get_text().empty()) return;
    text_.set_text(text);
    summary_.set_text(pasteParsedSummary(text));
}

}  // namespace kivo
