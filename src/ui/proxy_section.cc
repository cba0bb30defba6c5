/*
 * Lays out the proxy rows and wires them both ways to its own ProxyEditModel. Switch and field
 * changes go to the model, Enter applies the field, and each model change redraws the rows through
 * refresh.
 */
#include "ui/proxy_section.h"

#include "ui/form_parts.h"
#include "ui/widget_support.h"

namespace kivo {

ProxySection::ProxySection(ProfileStore& store, const Uuid& id)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 4), model_(store, id) {
    set_margin(8);
    auto* switchRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* label = Gtk::make_managed<Gtk::Label>("使用代理");
    label->set_hexpand(true);
    label->set_xalign(0);
    setAccessibleLabel(switch_, "使用代理");
    switchRow->append(*label);
    switchRow->append(switch_);
    append(*switchRow);

    address_.set_placeholder_text("socks5://主机:端口");
    setAccessibleLabel(address_, "代理地址");
    append(address_);
    message_.set_xalign(0);
    message_.set_wrap(true);
    message_.add_css_class("error");
    append(message_);
    append(*makeCaption(kProxyHint));

    // These handlers fire again when refresh sets the switch or the field. The model's setters
    // return early on an unchanged value, so the round trip stops there.
    switch_.property_active().signal_changed().connect([this] { model_.setEnabled(switch_.get_active()); });
    address_.signal_changed().connect([this] { model_.setText(address_.get_text()); });
    address_.signal_activate().connect([this] { model_.apply(); });
    model_.signalChanged.connect(sigc::mem_fun(*this, &ProxySection::refresh));
    refresh();
}

void ProxySection::refresh() {
    // Setting only on difference keeps the caret in place while typing, and avoids re-firing the
    // change handlers.
    if (switch_.get_active() != model_.enabled()) switch_.set_active(model_.enabled());
    if (address_.get_text().raw() != model_.text()) address_.set_text(model_.text());
    address_.set_sensitive(model_.enabled());
    message_.set_text(model_.message());
    message_.set_visible(!model_.message().empty());
}

}  // namespace kivo
