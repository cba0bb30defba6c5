#include "ui/address_editor_view.h"

#include <gtkmm/label.h>

#include "ui/form_parts.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

// A button showing a symbol before its text.
void labelWithSymbol(Gtk::Button& button, const char* symbol, const char* text) {
    setSymbolAndText(button, symbol, text).set_halign(Gtk::Align::CENTER);
    button.set_margin(6);
}

}  // namespace

AddressEditorView::AddressEditorView(AddressEditorModel model)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), model_(std::move(model)) {
    Gtk::Widget* scroller = nullptr;
    Gtk::Box& form = makeForm(scroller);

    auto& fieldsSection = appendSection(form, "收货信息");
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const AddressEditorField& f = kAddressEditorFields[i];
        fields_[i] = std::make_unique<EntryRow>(f.title);
        EntryRow& row = *fields_[i];
        row.set_text(model_.address().*f.member);
        if (f.phoneNumber) row.set_input_purpose(Gtk::InputPurpose::PHONE);
        row.onChanged([this, i] {
            model_.setField(kAddressEditorFields[i].member, fields_[i]->get_text());
            refresh();
        });
        gtk_list_box_append(fieldsSection.gobj(), row.widget());
    }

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
    refresh();
}

void AddressEditorView::refresh() { apply_.set_sensitive(model_.canApply()); }

}  // namespace kivo
