/*
 * Adds the backup section's two row buttons and links them to a BackupModel. A native file chooser
 * picks the path; a modal progress window, built on first use, is redrawn from the model's
 * signalChanged; a libadwaita message dialog asks the replace question. The chooser and the dialog
 * are held in members while open and cleared in their response handlers.
 */
#include "ui/backup_section.h"

#include <adwaita.h>
#include <giomm/file.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filefilter.h>
#include <gtkmm/listbox.h>

#include "model/paths.h"
#include "ui/content_model.h"
#include "ui/form_parts.h"

namespace kivo {

BackupSection::BackupSection(Gtk::Box& form, Gtk::Window& parent, ContentModel& model)
    : parent_(parent),
      backup_(model.store(), model.defaults(), model.remover(), AppPaths::fromEnvironment()),
      close_("取消") {
    auto& section = appendSection(form, "备份与迁移");
    section.append(*makeRowButton("导出全部身份…", [this] { chooseExportFile(); }));
    section.append(*makeRowButton("导入身份…", [this] { chooseImportFile(); }));
    section.append(*makeCaption("把所有身份连同登录状态存成一个文件，在另一台电脑上导入即可继续使用。"
                                "文件里有登录信息，请像密码一样保管。"));
    // Every model change redraws the progress window, once it exists.
    backup_.signalChanged.connect(sigc::mem_fun(*this, &BackupSection::refresh));
}

BackupSection::~BackupSection() {
    // A replace dialog still open is destroyed with the section, since its response handler
    // receives this object.
    if (question_) gtk_window_destroy(GTK_WINDOW(question_));
}

void BackupSection::chooseExportFile() {
    chooser_ = Gtk::FileChooserNative::create("导出全部身份", parent_, Gtk::FileChooser::Action::SAVE, "导出", "取消");
    // Preset to a dated .tar.zst name from suggestedFileName.
    chooser_->set_current_name(BackupModel::suggestedFileName());
    chooser_->signal_response().connect([this](int response) {
        // The file is read before the chooser is dropped; only an accepted response with a file
        // starts a run.
        auto file = chooser_->get_file();
        chooser_.reset();
        if (response == static_cast<int>(Gtk::ResponseType::ACCEPT) && file) exportTo(file->get_path());
    });
    chooser_->show();
}

void BackupSection::chooseImportFile() {
    chooser_ = Gtk::FileChooserNative::create("导入身份", parent_, Gtk::FileChooser::Action::OPEN, "导入", "取消");
    auto filter = Gtk::FileFilter::create();
    filter->set_name("KivoBrowser 备份");
    // Only *.tar.zst files are listed.
    filter->add_pattern("*.tar.zst");
    chooser_->add_filter(filter);
    chooser_->signal_response().connect([this](int response) {
        auto file = chooser_->get_file();
        chooser_.reset();
        if (response == static_cast<int>(Gtk::ResponseType::ACCEPT) && file) importFrom(file->get_path());
    });
    chooser_->show();
}

void BackupSection::exportTo(const std::string& file) {
    // The window exists before the run starts, so the first signalChanged finds it and fills it
    // in.
    showProgress();
    backup_.startExport(file);
}

void BackupSection::importFrom(const std::string& file) {
    showProgress();
    backup_.startImport(file);
}

void BackupSection::showProgress() {
    // Built once and reused for later runs; its label, bar and button are members, and only the
    // box is managed.
    if (!window_) {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_transient_for(parent_);
        window_->set_modal(true);
        window_->set_default_size(360, -1);
        // No title-bar close: the button is the only way out of the window.
        window_->set_deletable(false);
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
        box->set_margin(18);
        message_.set_wrap(true);
        message_.set_xalign(0);
        progress_.set_hexpand(true);
        close_.set_halign(Gtk::Align::END);
        close_.signal_clicked().connect([this] {
            backup_.cancel();
            // cancel either dismisses a finished outcome or stops an uncommitted run, leaving
            // idle, and then the window hides; a refused cancel leaves it shown.
            if (backup_.phase() == BackupModel::Phase::idle) window_->hide();
        });
        box->append(message_);
        box->append(progress_);
        box->append(close_);
        window_->set_child(*box);
    }
    window_->present();
}

void BackupSection::refresh() {
    if (!window_) return;
    window_->set_title(backup_.title());
    message_.set_text(backup_.message());
    progress_.set_fraction(backup_.fraction());
    const auto phase = backup_.phase();
    // One button reads "好" once finished and "取消" otherwise, and it is enabled only while that
    // action can take effect.
    close_.set_label(phase == BackupModel::Phase::finished ? "好" : "取消");
    close_.set_sensitive(phase == BackupModel::Phase::finished || backup_.cancellable());
    // question_ keeps later changes during the question from opening a second dialog.
    if (phase == BackupModel::Phase::askingReplace && !question_) askReplace();
}

void BackupSection::askReplace() {
    const std::string body = "备份里有 " + std::to_string(backup_.replaceCount()) +
                             " 个身份在这里已经存在。替换会用备份里的记录和登录状态覆盖它们；"
                             "选“只导入新的”则保留它们不变。";
    question_ = adw_message_dialog_new(window_->gobj(), backup_.replaceQuestion().c_str(), body.c_str());
    auto* dialog = ADW_MESSAGE_DIALOG(question_);
    // The response ids are compared as strings in the handler; closing the dialog counts as
    // "cancel".
    adw_message_dialog_add_responses(dialog, "cancel", "取消", "keep", "只导入新的", "replace", "替换", nullptr);
    adw_message_dialog_set_response_appearance(dialog, "replace", ADW_RESPONSE_DESTRUCTIVE);
    adw_message_dialog_set_close_response(dialog, "cancel");
    // The unary plus turns the captureless lambda into a plain function pointer for
    // g_signal_connect, with this passed as its user data.
    g_signal_connect(dialog, "response", G_CALLBACK(+[](AdwMessageDialog*, const char* response, BackupSection* self) {
                         self->question_ = nullptr;  // the dialog closes itself after answering
                         const std::string answer = response;
                         // Cancelling the question drops the staged import and hides the progress
                         // window; "keep" and "replace" both go on to the commit.
                         if (answer == "cancel") {
                             self->backup_.cancel();
                             if (self->window_) self->window_->hide();
                         } else {
                             self->backup_.answerReplace(answer == "replace");
                         }
                     }),
                     this);
    gtk_window_present(GTK_WINDOW(question_));
}

}  // namespace kivo
