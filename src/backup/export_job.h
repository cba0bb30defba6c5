#pragma once
// Writes every identity into one backup archive: the settings database as of one instant,
// each listed identity's website data folder (cookies, localStorage, IndexedDB; its cache
// folder is left out), and the manifest. The archive is written to a temporary file beside
// the target and renamed onto it at the very end, so a failure (a full disk, say) leaves
// no file under the chosen name. SQLite files inside the data folders are copied through
// SQLite's backup too, so a running app's cookies come out whole.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backup/backup_format.h"
#include "backup/backup_job.h"
#include "model/paths.h"

struct archive;

namespace kivo::backup {

class ExportJob : public SteppedJob {
public:
    ExportJob(AppPaths paths, std::filesystem::path target);
    // An export that has not finished leaves no file behind.
    ~ExportJob() override;

    bool step() override;

    bool succeeded() const { return phase_ == Phase::done && !failed(); }
    std::size_t identityCount() const { return identities_; }
    std::uint64_t archiveSize() const { return archiveBytes_; }

private:
    enum class Phase { start, entries, finish, done };
    struct Item {
        std::filesystem::path source;
        std::string name;
        std::uint64_t size = 0;
        bool database = false;
    };
    static long writeToFile(struct archive*, void* self, const void* buffer, std::size_t size);

    void start();
    void plan(const std::vector<Uuid>& ids);
    // Writes bytes as one whole entry.
    bool writeEntry(const std::string& name, const std::string& bytes);
    // Writes the next part of the current item; true once the item is complete.
    bool writeNextPart(std::uint64_t& budget);
    void finish();
    void abandon(const std::string& message);
    std::string archiveError() const;

    AppPaths paths_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    struct archive* archive_ = nullptr;
    int writeErrno_ = 0;
    Phase phase_ = Phase::start;

    std::string settingsSnapshot_;
    std::vector<Item> items_;
    std::size_t next_ = 0;
    // The file item being streamed in parts.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> open_{nullptr, std::fclose};
    std::uint64_t openWritten_ = 0;
    std::unique_ptr<class Sha256> openHash_;

    Manifest manifest_;
    std::uint64_t doneBytes_ = 0;
    std::uint64_t totalBytes_ = 0;
    std::size_t identities_ = 0;
    std::uint64_t archiveBytes_ = 0;
};

}  // namespace kivo::backup
