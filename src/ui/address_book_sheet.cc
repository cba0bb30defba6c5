/*
 * A sheet window for the address book. Its list page offers paste-to-recognise, one row per stored
 * address, an add button and, when a batch log exists, a button that opens that log. Activating a
 * row pushes an AddressEditorView onto the stack and swaps the bar buttons; pop, reached from the
 * back button or from the editor's own finish, returns to the list. Rows are rebuilt from the
 * store whenever it signals a change to addresses, and every change goes through ContentModel
 * rather than through the widgets.
 */
#include "ui/address_book_sheet.h"

#include <gtkmm/label.h>

#include "model/profile_store.h"
#include "ui/address_editor_view.h"
#include "ui/address_editors.h"
#include "ui/address_row_lines.h"
#include "ui/batch_submit_model.h"
#include "ui/content_model.h"
#include "ui/form_parts.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

constexpr const char* kTitle = "收货地址";
constexpr const char* kHelpText =
    "复制一整段地址后点这里，自动识别收货人、电话、省市区和详细地址；核对无误再添加。首次需在该身份里手动登录商城（过一次滑块+验证码）。";

Gtk::Button* makeSymbolButton(const char* symbol, const char* text) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    setSymbolAndText(*button, symbol, text, 18);
    button->set_has_frame(false);
    button->set_margin(4);
    return button;
}

}  // namespace

AddressBookSheet::AddressBookSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, kTitle, [&model] { model.setShowAddresses(false); }), model_(model) {
    // The back button is given a chevron and the title below. It stays hidden until an editor is
    // pushed.
    back_ = &addLeadingButton("", [this] { pop(); });
    auto* backBox = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    backBox->append(*makeSymbolImage("chevron.left", 16));
    backBox->append(*Gtk::make_managed<Gtk::Label>(kTitle));
    back_->set_child(*backBox);
    setAccessibleLabel(*back_, "返回");
    back_->set_visible(false);
    done_ = &addTrailingButton("完成", [this] { model_.setShowAddresses(false); });

    Gtk::Box& form = makeForm(listPage_);
    auto& top = appendSection(form, "");
    auto* help = makeCaption(kHelpText);
    top.append(*help);
    paste_ = makeSymbolButton("doc.on.clipboard.fill", "粘贴并识别地址");
    paste_->signal_clicked().connect([this] { model_.pasteAndRecognise(); });
    top.append(*paste_);

    rows_ = &appendSection(form, "");
    // A row's index is its position in the store's list, because refreshRows appends rows in list
    // order.
    rows_->signal_row_activated().connect([this](Gtk::ListBoxRow* row) { push(static_cast<std::size_t>(row->get_index())); });

    add_ = makeSymbolButton("plus.circle.fill", "新增地址");
    add_->signal_clicked().connect([this] { model_.addBlankAddress(); });
    appendSection(form, "").append(*add_);

    // The stored log of the last batch submission, also after a restart.
    if (BatchSubmitModel* batch = model_.batchSubmit(); batch && batch->hasLog()) {
        lastRun_ = makeSymbolButton("line.horizontal.3", "上次批量提交结果");
        lastRun_->signal_clicked().connect([batch] { batch->openLogFromAddressBook(); });
        appendSection(form, "").append(*lastRun_);
    }

    stack_.set_transition_type(Gtk::StackTransitionType::SLIDE_LEFT_RIGHT);
    stack_.add(*listPage_);
    setContent(stack_);

    // track_obj ties the connection to the sheet, so the handler is not called after the sheet is
    // destroyed.
    model_.store().signalDidChange.connect(sigc::track_obj([this](StoreProperty p) {
        if (p == StoreProperty::addresses) refreshRows();
    }, *this));
    refreshRows();
}

AddressBookSheet::~AddressBookSheet() = default;

Gtk::Button* AddressBookSheet::deleteButton(std::size_t position) const {
    // Returns nullptr for a position past the current rows.
    return position < deleteButtons_.size() ? deleteButtons_[position] : nullptr;
}

void AddressBookSheet::refreshRows() {
    // Few rows, each two lines: rebuilt whole on every change of the list.
    while (Gtk::Widget* child = rows_->get_first_child()) rows_->remove(*child);
    deleteButtons_.clear();
    const auto& list = model_.store().addresses();
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        line->set_margin(8);
        auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
        lines->set_hexpand(true);
        auto* title = Gtk::make_managed<Gtk::Label>(addressRowTitle(list[i]));
        title->set_xalign(0);
        auto* detail = Gtk::make_managed<Gtk::Label>(addressRowDetail(list[i]));
        detail->set_xalign(0);
        detail->set_single_line_mode(true);
        detail->set_ellipsize(Pango::EllipsizeMode::END);
        detail->add_css_class("kivo-subtitle");
        lines->append(*title);
        lines->append(*detail);
        auto* remove = makeIconButton("trash", 16, "删除");
        remove->set_valign(Gtk::Align::CENTER);
        // The button captures its position when it is built. That holds because any change to the
        // list rebuilds all rows with fresh positions.
        remove->signal_clicked().connect([this, i] { model_.deleteAddresses({i}); });
        line->append(*lines);
        line->append(*remove);
        auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
        row->set_child(*line);
        rows_->append(*row);
        deleteButtons_.push_back(remove);
    }
    // An empty list hides the section, so no empty box is shown.
    rows_->set_visible(!list.empty());
}

void AddressBookSheet::push(std::size_t position) {
    const auto& list = model_.store().addresses();
    // Ignored while an editor is already open, or when the position no longer exists in the list.
    if (editor_ || position >= list.size()) return;
    // The editor's own finish calls pop, the same path as the back button.
    editor_ = Gtk::make_managed<AddressEditorView>(storedAddressEditor(model_, list[position], [this] { pop(); }));
    stack_.add(*editor_);
    stack_.set_visible_child(*editor_);
    setTitle(AddressEditorView::kTitle);
    back_->set_visible(true);
    done_->set_visible(false);
}

void AddressBookSheet::pop() {
    if (!editor_) return;
    // editor_ is cleared first, so a second pop or a push during the slide sees no open editor.
    AddressEditorView* leaving = editor_;
    editor_ = nullptr;
    stack_.set_visible_child(*listPage_);
    setTitle(kTitle);
    back_->set_visible(false);
    done_->set_visible(true);
    // Later: the click that popped it may still be running inside it.
    tasks_.post([this, leaving] { stack_.remove(*leaving); });
}

// Escape leaves an open editor first, and closes the sheet only from the list page.
void AddressBookSheet::escape() {
    if (editor_)
        pop();
    else
        close();
}

}  // namespace kivo
