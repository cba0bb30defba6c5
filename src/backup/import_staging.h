#pragma once
// The first half of an import: the archive is unpacked into a staging folder beside the
// identities folder and checked there, entry by entry, against its manifest. Nothing in
// the home changes; an archive that is damaged, truncated, of another format version, with
// a wrong checksum, with a name that is absolute or has "..", or with a link is refused.
// The second half (import_commit.h) moves the staged data into place.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backup/backup_job.h"
#include "backup/database_snapshot.h"
#include "model/paths.h"
#include "model/records.h"

struct archive;

namespace kivo::backup {

// What the archive's settings database holds.
struct BackupContents {
    std::vector<BrowserProfile> profiles;
    std::vector<IdentityGroup> groups;
    std::vector<WebShortcut> shortcuts;
    std::vector<AddressEntry> addresses;
    std::string homeURL;
    std::optional<Uuid> selectedID;
    // The floating button's settings ("kivobrowser.fab.*"), restored into a fresh home.
    std::vector<SettingsRow> buttonSettings;
};

class ImportStaging : public SteppedJob {
public:
    ImportStaging(AppPaths paths, std::filesystem::path archive);
    // The staging folder goes with the object unless commit took what it needed.
    ~ImportStaging() override;

    bool step() override;
    bool succeeded() const { return done_ && !failed(); }

    // Once succeeded:
    const BackupContents& contents() const { return contents_; }
    // The staged website data folder of an identity, when the archive has one.
    std::optional<std::filesystem::path> stagedData(const Uuid& id) const;
    const std::filesystem::path& stagingDir() const { return staging_; }

private:
    void open();
    // Reads the next entry's header, or the next part of its data; false when it failed.
    bool readNext(std::uint64_t& budget);
    void verify();
    void refuse(const std::string& message);
    std::string readError() const;

    AppPaths paths_;
    std::filesystem::path source_;
    std::filesystem::path staging_;
    struct archive* archive_ = nullptr;
    bool opened_ = false;
    bool done_ = false;
    std::uint64_t archiveSize_ = 0;

    // The entry being unpacked.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out_{nullptr, std::fclose};
    std::string entryName_;
    std::uint64_t entrySize_ = 0;
    std::unique_ptr<class Sha256> entryHash_;

    std::map<std::string, std::pair<std::uint64_t, std::string>> unpacked_;  // name → size, sha256
    std::optional<std::string> manifestText_;
    std::set<Uuid> identitiesWithData_;
    BackupContents contents_;
};

}  // namespace kivo::backup
