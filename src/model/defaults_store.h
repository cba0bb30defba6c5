#pragma once
// The app's persistent key-value store: one SQLite file, one row per key.
// Text is stored as TEXT, bytes as BLOB, booleans as INTEGER 0/1, doubles as REAL.
// Every write is committed before the call returns; a failed write is reported by
// the return value only and never throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kivo {

class DefaultsStore {
public:
    // Opens (creating if needed) the database file. A file that cannot be opened or
    // is not a database is moved aside as "<file>.damaged-<UTC time>" and a new
    // store is started; if even that fails, the store lives in memory.
    explicit DefaultsStore(std::filesystem::path file);
    ~DefaultsStore();
    DefaultsStore(const DefaultsStore&) = delete;
    DefaultsStore& operator=(const DefaultsStore&) = delete;

    // Text under the key; none when missing or not stored as text.
    std::optional<std::string> string(std::string_view key) const;
    // Bytes under the key; none when missing or not stored as bytes.
    std::optional<std::string> data(std::string_view key) const;
    // Whatever is stored under the key, as bytes, whatever its kind (none when missing).
    std::optional<std::string> rawBytes(std::string_view key) const;
    bool contains(std::string_view key) const;
    std::vector<std::string> keys() const;

    // Replace the value; an absent value removes the key.
    bool setString(std::string_view key, const std::optional<std::string>& value);
    bool setData(std::string_view key, const std::optional<std::string>& value);
    bool remove(std::string_view key);

    // Settings read with a caller's default when missing or of another kind.
    bool boolean(std::string_view key, bool fallback) const;
    double number(std::string_view key, double fallback) const;
    bool setBoolean(std::string_view key, bool value);
    bool setNumber(std::string_view key, double value);

    // Why the last failed write failed, in the database's words (empty before any failure).
    const std::string& lastWriteError() const { return lastWriteError_; }

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged database was moved at start-up, if it was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    enum class Kind { text, blob, integer, real };
    enum class OpenResult { ok, damaged, failed };
    OpenResult open();
    void close();
    bool put(std::string_view key, Kind kind, const void* bytes, std::size_t size, double number);
    sqlite3_stmt* prepare(const char* sql) const;
    // Runs a bound write statement and resets it; records the reason when it fails.
    bool step(sqlite3_stmt* write);

    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    sqlite3* db_ = nullptr;
    mutable sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string lastWriteError_;
};

// "20261215T082240Z": the current UTC time, as used in the names of damaged copies.
std::string utcStamp();

}  // namespace kivo
