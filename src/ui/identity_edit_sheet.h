#pragma once
// "编辑身份": name, note and group of one identity, each change stored at once, its proxy,
// and the clearing of its website data.
#include <gtkmm/entry.h>

#include "ui/form_parts.h"
#include "ui/proxy_section.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class IdentityEditSheet : public SheetWindow {
public:
    IdentityEditSheet(Gtk::Window& parent, ContentModel& model, const Uuid& id);
    ~IdentityEditSheet() override;

    Gtk::Entry& nameEntry() { return name_; }
    ProxySection& proxySection() { return proxy_; }

private:
    void refresh();

    ContentModel& model_;
    Uuid id_;  // kept for the sheet's whole life
    Gtk::Entry name_;
    Gtk::Entry note_;
    GroupChoice group_;
    ProxySection proxy_;
};

}  // namespace kivo
