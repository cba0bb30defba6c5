/*
 * Writes and reads the backup manifest as JSON and supplies the version and UTC time stamped into
 * it. It also decides which archive entry names may be unpacked and which identity an entry
 * belongs to. encodeManifest keeps the key order and decodeManifest reads it back. safeEntryPath
 * and identityOfEntry both work on names split at "/".
 */
#include "backup/backup_format.h"

#include <ctime>
#include <nlohmann/json.hpp>

namespace kivo::backup {

std::string encodeManifest(const Manifest& manifest) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& e : manifest.entries)
        entries.push_back({{"name", e.name}, {"size", e.size}, {"sha256", e.sha256}});
    nlohmann::ordered_json doc = {{"format", manifest.format},
                                  {"formatVersion", manifest.formatVersion},
                                  {"appVersion", manifest.appVersion},
                                  {"createdAt", manifest.createdAt},
                                  {"entries", std::move(entries)}};
    // Indents one space per nesting level.
    return doc.dump(1);
}

std::optional<Manifest> decodeManifest(std::string_view text) {
    // Parsing without exceptions turns malformed JSON into a discarded value instead of throwing.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    try {
        Manifest m;
        m.format = doc.at("format").get<std::string>();
        if (m.format != kFormatName) return std::nullopt;
        m.formatVersion = doc.at("formatVersion").get<int>();
        // Only format and version are filled in here; the other fields stay default.
        if (m.formatVersion != kFormatVersion) return m;  // the entries may mean something else
        m.appVersion = doc.at("appVersion").get<std::string>();
        m.createdAt = doc.at("createdAt").get<std::string>();
        for (const auto& e : doc.at("entries"))
            m.entries.push_back({e.at("name").get<std::string>(), e.at("size").get<std::uint64_t>(),
                                 e.at("sha256").get<std::string>()});
        return m;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

const char* appVersion() { return KIVO_APP_VERSION; }

std::string isoTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    // The fixed-width stamp is 20 characters plus the terminator, which fits in 32.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

namespace {
// Keeps empty pieces: "a//b" gives "a", "", "b", so the caller can reject doubled slashes.
std::vector<std::string_view> components(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}
}  // namespace

std::optional<std::filesystem::path> safeEntryPath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return std::nullopt;
    // Only one trailing slash is dropped. "identities/x//" still leaves an empty last piece and is
    // rejected.
    if (name.back() == '/') name.remove_suffix(1);
    const auto parts = components(name);
    for (const auto part : parts)
        if (part.empty() || part == "." || part == "..") return std::nullopt;
    // These two names are allowed only at the top level, alone.
    if (parts.size() == 1 && (parts[0] == kManifestName || parts[0] == kSettingsName)) return std::filesystem::path(name);
    // "identities" alone, or any other top folder, is rejected.
    if (parts[0] != kIdentitiesDir || parts.size() < 2) return std::nullopt;
    const auto id = Uuid::parse(parts[1]);
    // The text must be exactly what toString writes back, so a spelling that parse accepts in some
    // other form is refused.
    if (!id || id->toString() != parts[1]) return std::nullopt;
    return std::filesystem::path(name);
}

std::optional<Uuid> identityOfEntry(std::string_view name) {
    const std::string prefix = std::string(kIdentitiesDir) + "/";
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    // The 36 characters after the prefix are the length of a textual UUID. The rest of the name is
    // not examined here.
    return Uuid::parse(name.substr(prefix.size(), 36));
}

}  // namespace kivo::backup
