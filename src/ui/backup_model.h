#pragma once
// One export or import started from the settings, without widgets: the work runs in steps
// on the main loop (the window stays responsive), its progress and outcome are what the
// backup window shows, and an import that would replace identities first asks
// "替换 N 个已有身份？".
#include <filesystem>
#include <memory>
#include <string>

#include <sigc++/signal.h>

#include "browser/main_loop_tasks.h"
#include "model/paths.h"

namespace kivo {

class DefaultsStore;
class ProfileStore;
class WebsiteDataRemover;
namespace backup {
class ExportJob;
class ImportStaging;
}

class BackupModel {
public:
    enum class Phase { idle, working, askingReplace, finished };

    // All three must outlive the model.
    BackupModel(ProfileStore& store, DefaultsStore& defaults, WebsiteDataRemover& remover, AppPaths paths);
    ~BackupModel();
    BackupModel(const BackupModel&) = delete;
    BackupModel& operator=(const BackupModel&) = delete;

    // Start a new run; ignored while one is under way.
    void startExport(const std::filesystem::path& target);
    void startImport(const std::filesystem::path& archive);
    // The answer to the replace question: replace them, or import only the new identities.
    void answerReplace(bool replace);
    // Stops a run that has not started changing the home (nothing is left behind); a
    // finished run's outcome is dismissed.
    void cancel();

    Phase phase() const { return phase_; }
    // "导出身份" or "导入身份".
    const std::string& title() const { return title_; }
    // 0 to 1.
    double fraction() const { return fraction_; }
    // What is happening, or the outcome once finished.
    const std::string& message() const { return message_; }
    bool failed() const { return failed_; }
    // While asking: how many identities would be replaced, and the question.
    std::size_t replaceCount() const { return replaceCount_; }
    std::string replaceQuestion() const;
    // Whether cancelling still leaves the home as it was.
    bool cancellable() const { return phase_ == Phase::working && !committing_; }

    // A file name for a new backup: "KivoBrowser 身份备份 2026-12-15.tar.zst".
    static std::string suggestedFileName();

    sigc::signal<void()> signalChanged;

private:
    void runStep();
    void commit(bool replace);
    void finish(bool failed, std::string message);
    void changed() { signalChanged.emit(); }

    ProfileStore& store_;
    DefaultsStore& defaults_;
    WebsiteDataRemover& remover_;
    AppPaths paths_;
    Phase phase_ = Phase::idle;
    std::string title_;
    double fraction_ = 0;
    std::string message_;
    bool failed_ = false;
    bool committing_ = false;
    std::size_t replaceCount_ = 0;
    std::unique_ptr<backup::ExportJob> export_;
    std::shared_ptr<backup::ImportStaging> import_;
    std::string exportTarget_;
    MainLoopTasks tasks_;
};

}  // namespace kivo
