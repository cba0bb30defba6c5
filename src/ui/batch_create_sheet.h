#pragma once
// "批量新建": up to 200 identities at once, named from a prefix, into a group, with the same
// proxy or one each.
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/textview.h>

#include "ui/form_parts.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class BatchCreateSheet : public SheetWindow {
public:
    BatchCreateSheet(Gtk::Window& parent, ContentModel& model);
    ~BatchCreateSheet() override;

    Gtk::SpinButton& countField() { return stepper_; }
    Gtk::TextView& proxiesField() { return proxies_; }

private:
    void refresh();

    ContentModel& model_;
    Gtk::Label countLabel_;
    Gtk::SpinButton stepper_;
    Gtk::Entry prefix_;
    Gtk::Label preview_;
    GroupChoice group_;
    Gtk::TextView proxies_;  // one proxy a line
    Gtk::Label proxyMessage_;
};

}  // namespace kivo
