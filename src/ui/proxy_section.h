#pragma once
// The edit sheet's rows of "网络代理": the switch "使用代理", the address field, the format
// hint and the refusal message. What they do is ProxyEditModel's.
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

#include "ui/proxy_edit_model.h"

namespace kivo {

class ProxySection : public Gtk::Box {
public:
    // `store` must outlive the section.
    ProxySection(ProfileStore& store, const Uuid& id);

    Gtk::Switch& toggle() { return switch_; }
    Gtk::Entry& addressField() { return address_; }
    const Gtk::Label& message() const { return message_; }

private:
    void refresh();

    ProxyEditModel model_;
    Gtk::Switch switch_;
    Gtk::Entry address_;
    Gtk::Label message_;
};

}  // namespace kivo
