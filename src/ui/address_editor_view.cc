/*
 * Builds the editor page from an AddressEditorModel: one EntryRow per entry of
 * kAddressEditorFields, a hidden region note, the apply and delete buttons, and optionally a
 * second apply button. Each field edit writes into the model's working copy and calls refresh.
 * refresh enables the apply buttons from canApply and, when region checking is on, marks the
 * flagged region rows and shows the note. Button clicks go straight to the model, which holds the
 * save, delete and dismiss callbacks.
 */
#include "ui/address_editor_view.h"

#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/listboxrow.h>

#include "ui/form_parts.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

// Province, city and district stand at these places of kAddressEditorFields.
constexpr std::size_t kFirstRegionField = 2;

// A button showing a symbol before its text.
void labelWithSymbol(Gtk::Button& button, const char* symbol, const char* text) {
    setSymbolAndText(button, symbol, text).set_halign(Gtk::Align::CENTER);
    button.set_margin(6);
}

}  // namespace

AddressEditorView::AddressEditorView(AddressEditorModel model, bool checkRegions)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), model_(std::move(model)), checkRegions_(checkRegions) {
    Gtk::Widget* scroller = nullptr;
    Gtk::Box& form = makeForm(scroller);

    auto& fieldsSection = appendSection(form, "收货信息");
    // fields_ has the same size as kAddressEditorFields, so index i names the same field in both;
    // each row starts with that member of the working copy.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const AddressEditorField& f = kAddressEditorFields[i];
        fields_[i] = std::make_unique<EntryRow>(f.title);
        EntryRow& row = *fields_[i];
        row.set_text(model_.address().*f.member);
        if (f.phoneNumber) row.set_input_purpose(Gtk::InputPurpose::PHONE);
        // The handler captures the index, so on every change it rereads the row's current text and
        // takes the member pointer from the table.
        row.onChanged([this, i] {
            model_.setField(kAddressEditorFields[i].member, fields_[i]->get_text());
            refresh();
        });
        gtk_list_box_append(fieldsSection.gobj(), row.widget());
    }

    regionNote_.set_xalign(0);
    regionNote_.set_wrap(true);
    regionNote_.set_margin_start(12);
    regionNote_.add_css_class("error");
    regionNote_.add_css_class("kivo-caption");
    // Hidden until refresh finds a flagged region; without region checks it never appears.
    regionNote_.set_visible(false);
    form.append(regionNote_);

    labelWithSymbol(apply_, "checkmark.circle.fill", "添加并设为默认");
    apply_.add_css_class("suggested-action");
    apply_.signal_clicked().connect([this] { model_.apply(); });
    appendSection(form, "").append(apply_);
    form.append(*makeCaption("会把这份地址提交到商城，并标记为默认地址。"));

    labelWithSymbol(delete_, "trash", "删除这条地址");
    delete_.add_css_class("destructive-action");
    delete_.signal_clicked().connect([this] { model_.remove(); });
    appendSection(form, "").append(delete_);

    scroller->set_vexpand(true);
    append(*scroller);
    // Sets the buttons' sensitivity and the region marks for the starting record, since no field
    // has changed yet.
    refresh();
}

Gtk::Button& AddressEditorView::addSecondApply(const char* symbol, const char* text,
                                               std::function<void(const AddressEntry&)> use) {
    secondApply_ = Gtk::make_managed<Gtk::Button>();
    labelWithSymbol(*secondApply_, symbol, text);
    setAccessibleLabel(*secondApply_, text);
    // The click checks canApply again and hands the current working copy to use; nothing is saved,
    // applied or dismissed through the model.
    secondApply_->signal_clicked().connect([this, use = std::move(use)] {
        if (model_.canApply()) use(model_.address());
    });
    // A row of its own in the apply button's section, right under it.
    if (auto* row = dynamic_cast<Gtk::ListBoxRow*>(apply_.get_parent()))
        if (auto* section = dynamic_cast<Gtk::ListBox*>(row->get_parent())) section->insert(*secondApply_, row->get_index() + 1);
    // The button is inserted only when apply sits in a ListBoxRow inside a ListBox; refresh then
    // gives it the same sensitivity as apply.
    refresh();
    return *secondApply_;
}

void AddressEditorView::refresh() {
    apply_.set_sensitive(model_.canApply());
    if (secondApply_) secondApply_->set_sensitive(model_.canApply());
    // Without region checks the rows and the note stay as the constructor left them.
    if (!checkRegions_) return;
    const AddressEntry& a = model_.address();
    const RegionCheck check = checkRegions(a.province, a.city, a.area);
    const bool flagged[] = {check.province, check.city, check.area};
    for (std::size_t i = 0; i < 3; ++i) {
        // Fields 2, 3 and 4 are province, city and area, in the order of flagged; e.g. a flagged
        // city marks fields_[3].
        GtkWidget* row = fields_[kFirstRegionField + i]->widget();
        if (flagged[i])
            gtk_widget_add_css_class(row, "error");
        else
            gtk_widget_remove_css_class(row, "error");
    }
    // The note's visibility follows its text, which regionNote() relies on to report an empty
    // note.
    const std::string note = regionWarning(check);
    regionNote_.set_text(note);
    regionNote_.set_visible(!note.empty());
}

}  // namespace kivo
