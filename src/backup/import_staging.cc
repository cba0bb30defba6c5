/*
 * Unpacks a backup tar archive (plain, gzip or zstd) into a new temporary folder beside the
 * identities folder, a bounded amount per step, then checks it against its manifest and reads its
 * settings database. The first step() only opens the archive; each later one gives readNext a byte
 * budget, and readNext streams one entry at a time into a file while hashing it, recording each
 * finished entry's size and SHA-256 in unpacked_. At the end of the archive verify() compares the
 * manifest with unpacked_ and fills contents_. Every failure goes through refuse(), which ends the
 * job; the destructor deletes the staging folder.
 */
#include "backup/import_staging.h"

#include <archive.h>
#include <archive_entry.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <system_error>

#include "backup/backup_format.h"
#include "backup/sha256.h"
#include "model/json_documents.h"
#include "model/profile_store.h"

namespace kivo::backup {

namespace {
// Bytes unpacked per step after the first: 4 MiB, so a large archive spreads over many steps with
// progress reported between them.
constexpr std::uint64_t kStepBudget = 4u << 20;
// Read buffer of 1 MiB, so a full step makes about four reads.
constexpr std::size_t kPart = 1u << 20;

const char* const kDamaged = "备份文件已损坏或不完整，已拒绝导入，现有数据没有改动。";
const char* const kChecksum = "备份内容与校验和不符，已拒绝导入，现有数据没有改动。";
const char* const kUnsafeName = "备份里有不安全的文件名（绝对路径或“..”），已拒绝导入，现有数据没有改动。";
const char* const kLink = "备份里有链接文件，已拒绝导入，现有数据没有改动。";
}  // namespace

ImportStaging::ImportStaging(AppPaths paths, std::filesystem::path archive)
    : paths_(std::move(paths)), source_(std::move(archive)) {}

ImportStaging::~ImportStaging() {
    // A refusal or the end of the archive has already freed it and nulled the pointer; this covers
    // a job destroyed midway.
    if (archive_) archive_read_free(archive_);
    out_.reset();
    if (!staging_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(staging_, ec);
    }
}

// Only identities whose folder held at least one regular file entry get a path.
std::optional<std::filesystem::path> ImportStaging::stagedData(const Uuid& id) const {
    if (!identitiesWithData_.count(id)) return std::nullopt;
    return staging_ / kIdentitiesDir / id.toString();
}

// Once done_ is set with a failure recorded, step() returns false and succeeded() stays false.
void ImportStaging::refuse(const std::string& message) {
    fail(message);
    if (archive_) archive_read_free(archive_);
    archive_ = nullptr;
    out_.reset();
    done_ = true;
}

std::string ImportStaging::readError() const { return kDamaged; }

// Returns whether more steps are needed: false once the archive is verified or refused.
bool ImportStaging::step() {
    if (done_) return false;
    if (!opened_) {
        open();
    } else {
        std::uint64_t budget = kStepBudget;
        while (!done_ && budget > 0 && archive_)
            if (!readNext(budget)) break;
    }
    // With -1 libarchive counts raw bytes taken from the file, so progress follows the compressed
    // input against the file's size; once the archive is freed (end or refusal) the full size is
    // reported.
    const std::uint64_t read = archive_ ? static_cast<std::uint64_t>(archive_filter_bytes(archive_, -1)) : archiveSize_;
    report(std::min(read, archiveSize_), archiveSize_);
    return !done_;
}

void ImportStaging::open() {
    opened_ = true;
    std::error_code ec;
    archiveSize_ = std::filesystem::file_size(source_, ec);
    if (ec) return refuse("无法打开备份文件：" + ec.message());
    // Beside the identities folder, so the staged folders move into place by renaming.
    const auto parent = paths_.identitiesData.parent_path();
    // An error here is ignored: mkdtemp then fails and refuses.
    std::filesystem::create_directories(parent, ec);
    // mkdtemp replaces the six X with unique characters and creates the folder.
    std::string pattern = (parent / ".kivobrowser-import-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return refuse("导入失败：无法建立临时文件夹。");
    staging_ = pattern;

    archive_ = archive_read_new();
    archive_read_support_format_tar(archive_);
    archive_read_support_filter_zstd(archive_);
    archive_read_support_filter_gzip(archive_);
    if (archive_read_open_filename(archive_, source_.c_str(), 64 * 1024) != ARCHIVE_OK) return refuse(kDamaged);
}

bool ImportStaging::readNext(std::uint64_t& budget) {
    // A header is read only when no entry is open; otherwise this continues the data of an entry
    // the last step's budget cut short.
    if (!out_ && entryName_.empty()) {
        archive_entry* entry = nullptr;
        const int rc = archive_read_next_header(archive_, &entry);
        if (rc == ARCHIVE_EOF) {
            // Freed before verify, so the loop in step() stops and progress shows the whole file.
            archive_read_free(archive_);
            archive_ = nullptr;
            verify();
            return false;
        }
        if (rc != ARCHIVE_OK) {
            refuse(readError());
            return false;
        }
        const char* rawName = archive_entry_pathname_utf8(entry);
        if (!rawName) rawName = archive_entry_pathname(entry);
        const std::string name = rawName ? rawName : "";
        // Links and anything but regular files and folders are refused before any path is built
        // from the name.
        if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) ||
            (archive_entry_filetype(entry) != AE_IFREG && archive_entry_filetype(entry) != AE_IFDIR)) {
            refuse(kLink);
            return false;
        }
        const auto relative = safeEntryPath(name);
        // An empty result from safeEntryPath refuses the name.
        if (!relative) {
            refuse(kUnsafeName);
            return false;
        }
        const auto target = staging_ / *relative;
        std::error_code ec;
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            std::filesystem::create_directories(target, ec);
            // True when the folder exists; otherwise refuses and yields false through the comma
            // operator.
            return !ec || (refuse(readError()), false);
        }
        // A name seen before, or a file already on disk, means the archive repeats an entry.
        if (unpacked_.count(relative->generic_string()) || std::filesystem::exists(target, ec)) {
            refuse(kDamaged);  // the same name twice
            return false;
        }
        std::filesystem::create_directories(target.parent_path(), ec);
        // Mode "x" fails if the file exists, so an entry never overwrites another.
        out_.reset(std::fopen(target.c_str(), "wbx"));
        if (!out_) {
            refuse("导入失败：无法写入临时文件夹。");
            return false;
        }
        entryName_ = relative->generic_string();
        entrySize_ = 0;
        entryHash_ = std::make_unique<Sha256>();
        // The identity counts as having data as soon as one of its files is opened.
        if (auto id = identityOfEntry(entryName_)) identitiesWithData_.insert(*id);
    }

    std::vector<char> buffer(kPart);
    while (budget > 0) {
        const la_ssize_t n = archive_read_data(archive_, buffer.data(), buffer.size());
        if (n < 0) {
            refuse(readError());
            return false;
        }
        // Zero bytes means this entry's data has ended.
        if (n == 0) break;
        const auto size = static_cast<std::size_t>(n);
        if (std::fwrite(buffer.data(), 1, size, out_.get()) != size) {
            refuse("导入失败：磁盘空间不足，现有数据没有改动。");
            return false;
        }
        entryHash_->update(buffer.data(), size);
        entrySize_ += size;
        // Clamped so the budget never wraps: with 100 left and a 1 MiB read it becomes 0.
        budget -= std::min<std::uint64_t>(budget, size);
        // The manifest is read whole into memory by verify, so it is capped at 64 MiB.
        if (entryName_ == kManifestName && entrySize_ > (64u << 20)) {
            refuse(kDamaged);
            return false;
        }
    }
    // When the budget runs out exactly as the entry ends, the next step reads 0 bytes and closes
    // it.
    if (budget == 0) return true;  // the entry goes on in the next step
    // Checked because buffered writes can fail only when flushed here.
    if (std::fclose(out_.release()) != 0) {
        refuse("导入失败：磁盘空间不足，现有数据没有改动。");
        return false;
    }
    unpacked_[entryName_] = {entrySize_, entryHash_->hex()};
    entryName_.clear();
    entryHash_.reset();
    return true;
}

void ImportStaging::verify() {
    std::error_code ec;
    const auto manifestFile = staging_ / kManifestName;
    if (!unpacked_.count(kManifestName)) return refuse(kDamaged);
    std::string text;
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(manifestFile.c_str(), "rb"), std::fclose);
        if (!in) return refuse(kDamaged);
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, n);
    }
    const auto manifest = decodeManifest(text);
    if (!manifest) return refuse(kDamaged);
    if (manifest->formatVersion != kFormatVersion)
        return refuse("备份的格式版本是 " + std::to_string(manifest->formatVersion) + "，本程序只认得版本 " +
                      std::to_string(kFormatVersion) + "，已拒绝导入，现有数据没有改动。");

    // Every entry listed, with its size and checksum; nothing unlisted but the manifest.
    std::size_t listed = 0;
    for (const auto& e : manifest->entries) {
        auto it = unpacked_.find(e.name);
        if (it == unpacked_.end() || it->second.first != e.size || it->second.second != e.sha256) return refuse(kChecksum);
        ++listed;
    }
    // The one unpacked entry not listed is the manifest itself: a manifest listing 3 entries
    // beside 5 unpacked files is refused.
    if (listed + 1 != unpacked_.size()) return refuse(kChecksum);
    if (!unpacked_.count(kSettingsName)) return refuse(kDamaged);

    const auto rows = readSettingsRows(staging_ / kSettingsName);
    if (!rows) return refuse(kDamaged);
    bool haveProfiles = false;
    for (const auto& row : *rows) {
        // Only an unreadable identity list refuses; unreadable groups, shortcuts or addresses
        // become empty.
        if (row.key == storekeys::profiles) {
            auto profiles = json::decodeProfiles(row.bytes);
            if (!profiles) return refuse("备份里的身份列表无法读取，已拒绝导入，现有数据没有改动。");
            contents_.profiles = std::move(*profiles);
            haveProfiles = true;
        } else if (row.key == storekeys::groups) {
            contents_.groups = json::decodeGroups(row.bytes).value_or(std::vector<IdentityGroup>{});
        } else if (row.key == storekeys::shortcuts) {
            contents_.shortcuts = json::decodeShortcuts(row.bytes).value_or(std::vector<WebShortcut>{});
        } else if (row.key == storekeys::addresses) {
            contents_.addresses = json::decodeAddresses(row.bytes).value_or(std::vector<AddressEntry>{});
        } else if (row.key == storekeys::home && row.type == SQLITE_TEXT) {
            contents_.homeURL = row.bytes;
        } else if (row.key == storekeys::selected && row.type == SQLITE_TEXT) {
            contents_.selectedID = Uuid::parse(row.bytes);
        } else if (row.key.rfind("kivobrowser.fab.", 0) == 0) {
            contents_.buttonSettings.push_back(row);
        }
    }
    if (!haveProfiles) return refuse("备份里没有身份，已拒绝导入，现有数据没有改动。");
    done_ = true;
}

}  // namespace kivo::backup
