/*
 * Writes a backup archive in small steps so a caller can drive it from an event loop and show
 * progress. step() moves through start, entries and finish: start snapshots the settings database,
 * takes the identity ids from that snapshot, plans the files and opens a zstd-compressed tar
 * writer on a temporary file; entries writes planned files within a per-step byte budget, keeping
 * a half-written plain file open between steps; finish adds the manifest, syncs and renames. Any
 * failure goes through abandon, which frees the writer, closes the descriptor and deletes the
 * temporary file; the destructor does the same for a job left unfinished.
 */
#include "backup/export_job.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "backup/database_snapshot.h"
#include "backup/sha256.h"
#include "model/json_documents.h"
#include "model/profile_store.h"

namespace kivo::backup {

namespace {
// How much one step writes at most; keeps the window responsive.
constexpr std::uint64_t kStepBudget = 4u << 20;
// Size of each read from a plain file and of each write to the archive, so a large file spends the
// step budget in 1 MiB pieces.
constexpr std::size_t kPart = 1u << 20;

// A name counts as a sidecar only if dropping the suffix leaves a regular file with the SQLite
// header: "Cookies-wal" beside a database "Cookies" is skipped, since the snapshot of "Cookies" is
// read through SQLite and already includes it, while "notes-wal" without such a base is kept. The
// strict size check stops a file named just "-wal" from matching an empty base.
bool isSidecar(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::size_t n = std::strlen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) {
            std::error_code ec;
            const auto base = file.parent_path() / name.substr(0, name.size() - n);
            if (std::filesystem::is_regular_file(base, ec) && isSqliteFile(base)) return true;
        }
    }
    return false;
}

std::string diskMessage(int error) {
    // Out-of-space and too-large errors share one message; any other errno is reported by its
    // system text.
    if (error == ENOSPC || error == EFBIG || error == EDQUOT) return "导出失败：磁盘空间不足，没有留下备份文件。";
    return std::string("导出失败：") + std::strerror(error);
}
}  // namespace

ExportJob::ExportJob(AppPaths paths, std::filesystem::path target)
    : paths_(std::move(paths)), target_(std::move(target)) {}

ExportJob::~ExportJob() {
    // An empty message cleans up without marking the job failed.
    if (phase_ != Phase::done) abandon("");
}

// Write callback for libarchive. write() may write fewer bytes than asked, so it loops until the
// buffer is gone, retrying after EINTR. On failure it keeps errno in writeErrno_, so archiveError
// can report a full disk instead of libarchive's generic text, and returns -1 so the library fails
// the call in progress. archiveBytes_ counts only compressed bytes that reached the file.
long ExportJob::writeToFile(struct archive* a, void* self, const void* buffer, std::size_t size) {
    auto* job = static_cast<ExportJob*>(self);
    const auto* p = static_cast<const char*>(buffer);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(job->fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            job->writeErrno_ = errno;
            archive_set_error(a, errno, "%s", std::strerror(errno));
            return -1;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    job->archiveBytes_ += size;
    return static_cast<long>(size);
}

std::string ExportJob::archiveError() const {
    // A write errno wins over libarchive's text, since the library reports only that its write
    // callback failed.
    if (writeErrno_) return diskMessage(writeErrno_);
    const char* why = archive_ ? archive_error_string(archive_) : nullptr;
    return std::string("导出失败：") + (why ? why : "无法写入备份文件");
}

// The writer is freed before the descriptor is closed because freeing may flush through
// writeToFile, which still needs fd_. temporary_ is empty once the rename has happened, so a
// finished archive is never removed here.
void ExportJob::abandon(const std::string& message) {
    if (!message.empty()) fail(message);
    if (archive_) {
        archive_write_free(archive_);  // closing may try to write: errors are ignored now
        archive_ = nullptr;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
    }
    open_.reset();
    phase_ = Phase::done;
}

// Returns whether another step is needed. start and finish each take one whole step. During
// entries the budget is checked only between parts, so a database snapshot may overrun it. A 10
// MiB plain file with the 4 MiB budget takes three steps: 4 MiB, 4 MiB, then 2 MiB, after which
// the same step goes on to the next item with 2 MiB left.
bool ExportJob::step() {
    if (phase_ == Phase::done) return false;
    if (phase_ == Phase::start) {
        start();
    } else if (phase_ == Phase::entries) {
        std::uint64_t budget = kStepBudget;
        while (phase_ == Phase::entries && budget > 0) {
            // Running out of items only switches the phase; finish() runs on the next step.
            if (next_ == items_.size()) {
                phase_ = Phase::finish;
                break;
            }
            // false means the item is unfinished or the job was abandoned; next_ is not advanced,
            // so an unfinished item resumes here.
            if (!writeNextPart(budget)) break;
            ++next_;
        }
    } else if (phase_ == Phase::finish) {
        finish();
    }
    report(doneBytes_, totalBytes_);
    return phase_ != Phase::done;
}

void ExportJob::start() {
    std::error_code ec;
    // No settings file means this home has never saved anything, so there is nothing to export.
    if (!std::filesystem::exists(paths_.defaultsFile, ec)) return abandon("导出失败：这里还没有任何身份。");
    std::string why;
    auto snapshot = snapshotDatabase(paths_.defaultsFile, why);
    if (!snapshot) return abandon("导出失败：无法读取设置数据库（" + why + "）。");
    settingsSnapshot_ = std::move(*snapshot);

    std::vector<Uuid> ids;
    // Ids come from the snapshot, not the live store, so the folders exported match the settings
    // entry. If the rows or the profile list cannot be read, ids stays empty and the archive holds
    // only settings and manifest.
    if (auto rows = readSettingsRowsFromBytes(settingsSnapshot_)) {
        for (const auto& row : *rows)
            if (row.key == storekeys::profiles)
                if (auto profiles = json::decodeProfiles(row.bytes))
                    for (const auto& p : *profiles) ids.push_back(p.id);
    }
    identities_ = ids.size();
    plan(ids);

    // The temporary file lives beside the target so that the final rename stays on one disk.
    const auto dir = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    // mkstemp replaces the six X's in place, so pattern then holds the real name: target
    // "out/b.kivo" becomes something like "out/.b.kivo.partial-Ab12Cd", hidden and unique.
    std::string pattern = (dir / ("." + target_.filename().string() + ".partial-XXXXXX")).string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) return abandon(diskMessage(errno));
    temporary_ = pattern;

    archive_ = archive_write_new();
    archive_write_set_format_pax_restricted(archive_);
    archive_write_add_filter_zstd(archive_);
    // A last block of 1 byte means the compressed output is not padded out to a full tar block.
    archive_write_set_bytes_in_last_block(archive_, 1);
    // No open or close callbacks: the job owns fd_ and closes it itself after fsync.
    if (archive_write_open2(archive_, this, nullptr, &ExportJob::writeToFile, nullptr, nullptr) != ARCHIVE_OK)
        return abandon(archiveError());
    doneBytes_ += settingsSnapshot_.size();
    if (!writeEntry(kSettingsName, settingsSnapshot_)) return abandon(archiveError());
    // plan() already counted the snapshot's size, so its memory can go once it is written.
    settingsSnapshot_.clear();
    phase_ = Phase::entries;
}

// totalBytes_ starts at the settings snapshot's size. Each identity's data folder is walked in
// full; a walk error ends that identity's walk quietly, keeping the files found so far. Names
// become "<kIdentitiesDir>/<uuid>/<relative path>" with forward slashes, sorted within each
// identity, so entry order does not depend on directory order. Identities without a data folder
// add nothing.
void ExportJob::plan(const std::vector<Uuid>& ids) {
    totalBytes_ = settingsSnapshot_.size();
    for (const auto& id : ids) {
        const auto root = paths_.dataDir(id);
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        std::vector<Item> files;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Only plain files: links are never followed or written.
            if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
            const auto& file = it->path();
            if (isSidecar(file)) continue;
            Item item;
            item.source = file;
            item.name = std::string(kIdentitiesDir) + "/" + id.toString() + "/" +
                        std::filesystem::relative(file, root, ec).generic_string();
            // This size becomes the header size for a plain file and the progress weight for a
            // database, whose snapshot may differ in size.
            item.size = it->file_size(ec);
            item.database = isSqliteFile(file);
            files.push_back(std::move(item));
        }
        std::sort(files.begin(), files.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
        for (auto& f : files) {
            totalBytes_ += f.size;
            items_.push_back(std::move(f));
        }
    }
}

// The header declares bytes.size(), so exactly that many bytes must follow. A manifest entry is
// recorded only after the entry is finished, with the hash of the whole string. Every entry gets
// the export time and mode 0600, not the source file's.
bool ExportJob::writeEntry(const std::string& name, const std::string& bytes) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0600);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry, std::time(nullptr), 0);
    bool ok = archive_write_header(archive_, entry) == ARCHIVE_OK;
    archive_entry_free(entry);
    if (ok && !bytes.empty()) ok = archive_write_data(archive_, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
    if (ok) ok = archive_write_finish_entry(archive_) == ARCHIVE_OK;
    if (!ok) return false;
    Sha256 hash;
    hash.update(bytes.data(), bytes.size());
    manifest_.entries.push_back({name, bytes.size(), hash.hex()});
    return true;
}

// A database item is finished in one call; a plain file may span several calls, carried by open_,
// openWritten_ and openHash_.
bool ExportJob::writeNextPart(std::uint64_t& budget) {
    Item& item = items_[next_];
    if (item.database) {
        // A database (cookies, localStorage, IndexedDB) as of one instant, even while in use.
        std::string why;
        auto snapshot = snapshotDatabase(item.source, why);
        if (!snapshot) {
            std::error_code ec;
            // A vanished database is skipped without an entry or manifest line, but its planned
            // size still counts as done so progress reaches the total.
            if (!std::filesystem::exists(item.source, ec)) {  // deleted by the engine meanwhile
                doneBytes_ += item.size;
                return true;
            }
            abandon("导出失败：无法读取 " + item.name + "（" + why + "）。");
            return false;
        }
        if (!writeEntry(item.name, *snapshot)) {
            abandon(archiveError());
            return false;
        }
        doneBytes_ += item.size;
        // The budget subtraction saturates at zero: 1 MiB left minus a 3 MiB snapshot gives 0,
        // never an unsigned wrap.
        budget -= std::min<std::uint64_t>(budget, snapshot->size());
        return true;
    }

    // open_ already set means this item was left mid-stream by an earlier step.
    if (!open_) {
        open_.reset(std::fopen(item.source.c_str(), "rb"));
        // A file that cannot be opened gets no header, so the archive gains no empty or broken
        // entry.
        if (!open_) {
            doneBytes_ += item.size;
            return true;  // gone meanwhile: nothing to keep
        }
        // The size in the header is what the plan saw; a file that changes size meanwhile
        // is cut or padded to it, and the checksum covers what was written.
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, item.name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0600);
        archive_entry_set_size(entry, static_cast<la_int64_t>(item.size));
        archive_entry_set_mtime(entry, std::time(nullptr), 0);
        const bool ok = archive_write_header(archive_, entry) == ARCHIVE_OK;
        archive_entry_free(entry);
        if (!ok) {
            abandon(archiveError());
            return false;
        }
        openWritten_ = 0;
        openHash_ = std::make_unique<Sha256>();
    }
    std::vector<char> buffer(kPart);
    while (openWritten_ < item.size && budget > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPart, item.size - openWritten_));
        std::size_t got = std::fread(buffer.data(), 1, want, open_.get());
        if (got < want) std::fill(buffer.begin() + static_cast<long>(got), buffer.begin() + static_cast<long>(want), 0);
        got = want;
        if (archive_write_data(archive_, buffer.data(), got) != static_cast<la_ssize_t>(got)) {
            abandon(archiveError());
            return false;
        }
        openHash_->update(buffer.data(), got);
        openWritten_ += got;
        doneBytes_ += got;
        budget -= std::min<std::uint64_t>(budget, got);
    }
    // The entry stays open in the writer until the next step writes the rest; no other entry may
    // start before it.
    if (openWritten_ < item.size) return false;  // more in the next step
    if (archive_write_finish_entry(archive_) != ARCHIVE_OK) {
        abandon(archiveError());
        return false;
    }
    // The manifest size is the planned size, which equals what was written after cutting or
    // padding.
    manifest_.entries.push_back({item.name, item.size, openHash_->hex()});
    open_.reset();
    openHash_.reset();
    return true;
}

// The manifest goes last so it lists every entry. Closing the writer flushes the zstd and tar
// trailers through writeToFile, so it must succeed before fsync, and fsync before the rename, so
// the chosen name only ever shows a complete file.
void ExportJob::finish() {
    manifest_.appVersion = appVersion();
    manifest_.createdAt = isoTimeNow();
    if (!writeEntry(kManifestName, encodeManifest(manifest_))) return abandon(archiveError());
    if (archive_write_close(archive_) != ARCHIVE_OK) return abandon(archiveError());
    archive_write_free(archive_);
    archive_ = nullptr;
    // On disk before it takes the chosen name.
    if (::fsync(fd_) != 0) return abandon(diskMessage(errno));
    if (::close(fd_) != 0) {
        // close() has released the descriptor even when it fails, so fd_ is reset first to keep
        // abandon from closing it again.
        fd_ = -1;
        return abandon(diskMessage(errno));
    }
    fd_ = -1;
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) return abandon("导出失败：" + ec.message());
    temporary_.clear();
    phase_ = Phase::done;
}

}  // namespace kivo::backup
