#pragma once
// The backup archive's layout: a tar archive compressed with zstd holding
//   defaults.sqlite3                      the settings database (a consistent copy)
//   identities/<UUID>/<path>              the identity's website data folder, no cache
//   manifest.json                         format, versions, time and a SHA-256 per entry
// The manifest comes last because the checksums are known only once everything is written.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/uuid.h"

namespace kivo::backup {

inline constexpr int kFormatVersion = 1;
inline constexpr const char* kFormatName = "kivobrowser-backup";
inline constexpr const char* kManifestName = "manifest.json";
inline constexpr const char* kSettingsName = "defaults.sqlite3";
inline constexpr const char* kIdentitiesDir = "identities";

struct ManifestEntry {
    std::string name;
    std::uint64_t size = 0;
    std::string sha256;  // lower-case hex

    friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

struct Manifest {
    std::string format = kFormatName;
    int formatVersion = kFormatVersion;
    std::string appVersion;
    std::string createdAt;  // ISO 8601 UTC, e.g. "2026-12-15T08:22:40Z"
    std::vector<ManifestEntry> entries;
};

std::string encodeManifest(const Manifest& manifest);
// None when the text is not a manifest (another format name, missing keys, wrong types).
// A manifest of another format version decodes: the caller refuses it by its version.
std::optional<Manifest> decodeManifest(std::string_view text);

// The app's version, written into every manifest.
const char* appVersion();
// "2026-12-15T08:22:40Z", now.
std::string isoTimeNow();

// Where an entry name may be unpacked, relative to the staging folder; none for a name
// that is absolute, contains "." or ".." or an empty component, or lies outside the layout
// above. A single trailing "/" (a folder entry) is allowed.
std::optional<std::filesystem::path> safeEntryPath(std::string_view name);
// The identity a name under "identities/" belongs to.
std::optional<Uuid> identityOfEntry(std::string_view name);

}  // namespace kivo::backup
