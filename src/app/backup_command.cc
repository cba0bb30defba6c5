/*
 * Runs export or import from the command line and returns the exit status: 0 on success, 1 on
 * failure and 2 on a usage error. Without --export or --import it returns none and the app starts
 * as usual. Export runs an ExportJob to its end. Import refuses while the settings are in use,
 * then stages and checks the archive. Without --replace it also refuses when backup identities
 * already exist here, and otherwise commits through a ProfileStore built on the same
 * DefaultsStore.
 */
#include "app/backup_command.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "backup/backup_merge.h"
#include "backup/export_job.h"
#include "backup/home_in_use.h"
#include "backup/import_commit.h"
#include "backup/import_staging.h"
#include "model/json_documents.h"

namespace kivo {

namespace {

constexpr const char* kUsage = "用法：kivobrowser --export 文件\n      kivobrowser --import 文件 [--replace]\n";

void say(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// A percentage on one line while a person watches; nothing for scripts.
backup::ProgressCallback progressLine(const char* what) {
    // An empty callback makes SteppedJob::report skip progress entirely when standard error is not
    // a terminal.
    if (!::isatty(STDERR_FILENO)) return {};
    return [what, last = -1](std::uint64_t done, std::uint64_t total) mutable {
        // A zero total shows 0% instead of dividing by zero.
        const int percent = total ? static_cast<int>(done * 100 / total) : 0;
        // Prints only on a change: many steps within the same whole percent write one line.
        if (percent == last) return;
        last = percent;
        std::fprintf(stderr, "\r%s %d%%", what, percent);
        // Ends the line at 100% so the next message starts on its own line.
        if (percent == 100) std::fprintf(stderr, "\n");
    };
}

int exportTo(const std::string& file, const AppPaths& paths) {
    backup::ExportJob job(paths, file);
    job.setProgressCallback(progressLine("导出中…"));
    if (!backup::runToEnd(job)) {
        say(job.error());
        return 1;
    }
    char size[32];
    // Decimal megabytes: 2,500,000 bytes prints as "2.5 MB".
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(job.archiveSize()) / 1e6);
    say("已导出 " + std::to_string(job.identityCount()) + " 个身份到 " + file + "（" + size + "）。");
    return 0;
}

int importFrom(const std::string& file, bool replace, const AppPaths& paths) {
    if (backup::settingsInUse(paths.defaultsFile)) {
        say("KivoBrowser 正在使用这些数据，请先关闭它再导入（导出可以在它运行时进行）。");
        return 1;
    }
    auto staged = std::make_shared<backup::ImportStaging>(paths, file);
    staged->setProgressCallback(progressLine("检查备份…"));
    if (!backup::runToEnd(*staged)) {
        say(staged->error());
        return 1;
    }
    std::error_code ec;
    const bool homeExists = std::filesystem::exists(paths.defaultsFile, ec);
    DefaultsStore defaults(paths.defaultsFile);
    // With --replace this check is skipped and existing identities are overwritten.
    if (homeExists && !replace) {
        // Counted before the store opens, so a refusal changes nothing.
        const auto stored = defaults.data(storekeys::profiles);
        // Profiles that are missing or fail to decode count as zero existing, so the import goes
        // ahead.
        const auto current = stored ? json::decodeProfiles(*stored) : std::nullopt;
        const std::size_t existing = current ? backup::countExisting(*current, staged->contents().profiles) : 0;
        if (existing > 0) {
            say("备份里有 " + std::to_string(existing) +
                " 个身份在这里已经存在。要用备份替换它们，请加上 --replace 再导入；现有数据没有改动。");
            return 1;
        }
    }
    DirectoryDataRemover remover(paths);
    ProfileStore store(defaults, remover);
    std::optional<backup::ImportSummary> summary;
    backup::commitImport(staged, store, defaults, remover, paths, replace,
                         [&](const backup::ImportSummary& s) { summary = s; });
    if (!summary) {  // the folder remover works synchronously: this cannot happen
        say("导入没有完成。");
        return 1;
    }
    say(backup::summaryText(*summary));
    // The summary is printed even when data failed, but the exit status then reports failure.
    return summary->dataFailures ? 1 : 0;
}

}  // namespace

std::optional<int> runBackupCommand(int argc, char* argv[], const AppPaths& paths) {
    std::optional<std::string> exportFile, importFile;
    bool replace = false;
    bool asked = false, malformed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--export" || arg == "--import") {
            asked = true;
            // A missing file name, or a second --export or --import, is a usage error. For
            // example, "--export a --import b" exits with 2.
            if (i + 1 >= argc || exportFile || importFile) {
                malformed = true;
                break;
            }
            (arg == "--export" ? exportFile : importFile) = argv[++i];
        } else if (arg == "--replace") {
            replace = true;
        } else {
            malformed = true;
        }
    }
    if (!asked) return std::nullopt;
    // --replace makes sense only with --import.
    if (malformed || (replace && !importFile)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return exportFile ? exportTo(*exportFile, paths) : importFrom(*importFile, replace, paths);
}

}  // namespace kivo
