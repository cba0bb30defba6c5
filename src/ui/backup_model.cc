/*
 * Runs one backup export or import as a state machine over Phase. The job works in steps posted to
 * the main loop, and signalChanged fires after each visible change. An export steps its ExportJob
 * until done, then finishes with a count or its error. An import steps its ImportStaging, then
 * either asks about replacing existing identities or commits at once; the commit reports back
 * through a callback guarded by the task lifetime. cancel drops an unfinished job unless the
 * commit has begun, and it dismisses a finished outcome.
 */
#include "ui/backup_model.h"

#include <ctime>

#include "backup/export_job.h"
#include "backup/import_commit.h"
#include "backup/import_staging.h"
#include "model/profile_store.h"

namespace kivo {

BackupModel::BackupModel(ProfileStore& store, DefaultsStore& defaults, WebsiteDataRemover& remover, AppPaths paths)
    : store_(store), defaults_(defaults), remover_(remover), paths_(std::move(paths)) {}

// An unfinished export removes its temporary file, an unfinished import its staging folder.
BackupModel::~BackupModel() = default;

std::string BackupModel::suggestedFileName() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The local date, e.g. "2026-12-15", fits the 16-byte buffer with its terminator.
    localtime_r(&now, &tm);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
    return std::string("KivoBrowser 身份备份 ") + date + ".tar.zst";
}

std::string BackupModel::replaceQuestion() const { return "替换 " + std::to_string(replaceCount_) + " 个已有身份？"; }

void BackupModel::startExport(const std::filesystem::path& target) {
    // A run that is working or waiting for the replace answer blocks a new one; idle and finished
    // both allow it.
    if (phase_ == Phase::working || phase_ == Phase::askingReplace) return;
    phase_ = Phase::working;
    title_ = "导出身份";
    message_ = "正在导出…";
    failed_ = false;
    fraction_ = 0;
    exportTarget_ = target.filename().string();
    export_ = std::make_unique<backup::ExportJob>(paths_, target);
    export_->setProgressCallback([this](std::uint64_t done, std::uint64_t total) {
        // A zero total leaves the bar at 0 rather than dividing by zero; e.g. 30 of 120 gives
        // 0.25.
        fraction_ = total ? static_cast<double>(done) / static_cast<double>(total) : 0;
    });
    changed();
    // The first step runs on a later main-loop turn, after listeners have seen the working phase.
    tasks_.post([this] { runStep(); });
}

void BackupModel::startImport(const std::filesystem::path& archive) {
    if (phase_ == Phase::working || phase_ == Phase::askingReplace) return;
    phase_ = Phase::working;
    title_ = "导入身份";
    message_ = "正在检查备份…";
    failed_ = false;
    fraction_ = 0;
    import_ = std::make_shared<backup::ImportStaging>(paths_, archive);
    // E.g. 60 of 120 gives 0.475; finish raises the bar to 1.0 unless the run failed.
    import_->setProgressCallback([this](std::uint64_t done, std::uint64_t total) {
        // Checking the archive is most of the work; moving it into place is quick.
        fraction_ = total ? 0.95 * static_cast<double>(done) / static_cast<double>(total) : 0;
    });
    changed();
    tasks_.post([this] { runStep(); });
}

void BackupModel::runStep() {
    // Each step posts the next one while the job reports more work; a step posted before cancel
    // finds both jobs released and returns.
    if (export_) {
        if (export_->step()) {
            changed();
            tasks_.post([this] { runStep(); });
            return;
        }
        const bool ok = export_->succeeded();
        std::string text = ok ? "已导出 " + std::to_string(export_->identityCount()) + " 个身份到“" + exportTarget_ + "”。"
                              : export_->error();
        // The job is released before finish, so a finished model holds no export.
        export_.reset();
        return finish(!ok, std::move(text));
    }
    if (!import_) return;
    if (import_->step()) {
        changed();
        tasks_.post([this] { runStep(); });
        return;
    }
    if (import_->failed()) {
        std::string text = import_->error();
        import_.reset();
        return finish(true, std::move(text));
    }
    // Counts identities in the staged contents that already exist here; any such identity pauses
    // the run in askingReplace, with import_ still held.
    replaceCount_ = backup::existingIdentities(defaults_, store_, import_->contents());
    if (replaceCount_ > 0) {
        phase_ = Phase::askingReplace;
        changed();
        return;
    }
    // Nothing would be replaced, so the commit runs without replacing.
    commit(false);
}

void BackupModel::answerReplace(bool replace) {
    if (phase_ != Phase::askingReplace) return;
    phase_ = Phase::working;
    commit(replace);
}

void BackupModel::commit(bool replace) {
    // From here cancel is refused and cancellable() is false, because the home is being changed.
    committing_ = true;
    message_ = "正在放入数据…";
    changed();
    // The staging moves to commitImport and import_ is left null.
    auto staged = std::move(import_);
    // The commit finishes even if this model is gone by then; only the report needs it.
    std::weak_ptr<void> alive = tasks_.lifetime();
    backup::commitImport(std::move(staged), store_, defaults_, remover_, paths_, replace,
                         [this, alive](const backup::ImportSummary& summary) {
                             // If the model is gone, the callback returns before touching any
                             // member.
                             if (alive.expired()) return;
                             committing_ = false;
                             // The identity on screen was replaced: its page is built anew on
                             // the imported data (its old view let go of its session).
                             const auto selected = store_.selectedID();
                             if (selected && summary.replacedIds.count(*selected)) {
                                 // Clearing the ID and then setting the same one again gives a
                                 // real selection change for the same identity.
                                 store_.setSelectedID(std::nullopt);
                                 store_.setSelectedID(selected);
                             }
                             // Any data failure marks the outcome as failed; the summary text is
                             // shown either way.
                             finish(summary.dataFailures > 0, backup::summaryText(summary));
                         });
}

void BackupModel::cancel() {
    // Dismissing a finished outcome returns the model to idle, so a new run can start.
    if (phase_ == Phase::finished) {
        phase_ = Phase::idle;
        changed();
        return;
    }
    if (committing_) return;  // the home is already changing: it runs to its end
    if (phase_ == Phase::idle) return;
    // Releasing the jobs ends the run; a step still posted then finds no job and returns.
    export_.reset();
    import_.reset();
    phase_ = Phase::idle;
    changed();
}

void BackupModel::finish(bool failed, std::string message) {
    phase_ = Phase::finished;
    failed_ = failed;
    // A failure keeps the bar where it stopped; success fills it.
    fraction_ = failed ? fraction_ : 1.0;
    message_ = std::move(message);
    changed();
}

}  // namespace kivo
