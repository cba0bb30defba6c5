#pragma once
// The settings sheet's "备份与迁移" section: "导出全部身份…" and "导入身份…" open GTK's file
// chooser; the run then shows in a small window with a progress bar, the replace question
// and the outcome. The work and its state are BackupModel's.
#include <memory>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/window.h>

#include "ui/backup_model.h"

namespace kivo {

class ContentModel;

class BackupSection {
public:
    // Adds the section to `form`; `parent` is the sheet the windows open over.
    BackupSection(Gtk::Box& form, Gtk::Window& parent, ContentModel& model);
    ~BackupSection();

    BackupModel& model() { return backup_; }
    // What the file chooser leads to: the progress window and the run.
    void exportTo(const std::string& file);
    void importFrom(const std::string& file);
    // For tests: the progress window while a run is shown.
    Gtk::Window* progressWindow() { return window_.get(); }

private:
    void chooseExportFile();
    void chooseImportFile();
    void showProgress();
    void refresh();
    void askReplace();

    Gtk::Window& parent_;
    BackupModel backup_;
    Glib::RefPtr<Gtk::FileChooserNative> chooser_;
    std::unique_ptr<Gtk::Window> window_;
    Gtk::ProgressBar progress_;
    Gtk::Label message_;
    Gtk::Button close_;
    GtkWidget* question_ = nullptr;  // the AdwMessageDialog while it asks
};

}  // namespace kivo
