#pragma once
// "设置": the version, the floating paste button's settings, the home page all identities
// share, the current identity's user agent and a short explanation.
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

#include "ui/backup_section.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class SettingsSheet : public SheetWindow {
public:
    SettingsSheet(Gtk::Window& parent, ContentModel& model);
    ~SettingsSheet() override;

    // For tests.
    Gtk::Label& versionLabel() { return version_; }
    Gtk::Switch& fabSwitch() { return fabSwitch_; }
    Gtk::Entry& homeEntry() { return home_; }
    // The user-agent section is shown only while there is a current identity.
    bool userAgentShown() const { return userAgentSection_.get_visible(); }
    Gtk::Label& userAgentLabel() { return userAgent_; }
    BackupSection& backupSection() { return *backup_; }

private:
    // Redraws from the store and the screen state; a field's text is set only when it differs.
    void refresh();

    ContentModel& model_;
    Gtk::Label version_;
    Gtk::Switch fabSwitch_;
    Gtk::Entry home_;
    Gtk::Box userAgentSection_;
    Gtk::Label userAgent_;
    std::unique_ptr<BackupSection> backup_;
    bool updating_ = false;
};

}  // namespace kivo
