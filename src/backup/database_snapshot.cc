#include "backup/database_snapshot.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace kivo::backup {

namespace {
struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

// Read and write, never create: a read-only connection to a database in WAL mode leaves its
// "-wal" and "-shm" files behind when it closes, a read-write one removes them as the last
// connection. Nothing is written either way.
Db openExisting(const std::filesystem::path& file, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    // The app or the network process may hold a write lock for a moment.
    sqlite3_busy_timeout(db.get(), 5000);
    return db;
}
}  // namespace

bool isSqliteFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

std::optional<std::string> snapshotDatabase(const std::filesystem::path& file, std::string& error) {
    Db source = openExisting(file, error);
    if (!source) return std::nullopt;
    sqlite3* rawCopy = nullptr;
    sqlite3_open_v2(":memory:", &rawCopy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db copy(rawCopy);
    // A database in memory cannot change its page size during a backup: give it the source's.
    int pageSize = 4096;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(source.get(), "PRAGMA page_size", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        pageSize = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_exec(copy.get(), ("PRAGMA page_size=" + std::to_string(pageSize)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!backup) {
        error = sqlite3_errmsg(copy.get());
        return std::nullopt;
    }
    // All pages in one step: one read transaction, so the copy is of one instant.
    int rc;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errstr(rc);
        return std::nullopt;
    }
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(copy.get(), "main", &size, 0);
    if (!bytes) {
        error = "out of memory";
        return std::nullopt;
    }
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    return out;
}

namespace {
std::optional<std::vector<SettingsRow>> readRows(const Db& db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM defaults ORDER BY rowid", -1, &raw, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    std::vector<SettingsRow> rows;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        SettingsRow row;
        row.key = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        row.type = sqlite3_column_type(stmt.get(), 1);
        if (row.type == SQLITE_INTEGER || row.type == SQLITE_FLOAT) row.number = sqlite3_column_double(stmt.get(), 1);
        const void* p = sqlite3_column_blob(stmt.get(), 1);
        row.bytes.assign(p ? static_cast<const char*>(p) : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 1)));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return rows;
}
}  // namespace

std::optional<std::vector<SettingsRow>> readSettingsRows(const std::filesystem::path& file) {
    std::string error;
    Db db = openExisting(file, error);
    if (!db) return std::nullopt;
    return readRows(db);
}

std::optional<std::vector<SettingsRow>> readSettingsRowsFromBytes(std::string_view databaseBytes) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(databaseBytes.size()));
    if (!copy) return std::nullopt;
    std::memcpy(copy, databaseBytes.data(), databaseBytes.size());
    // A database in memory cannot be in WAL mode: mark the image as a rollback-journal one
    // (header bytes 18 and 19, the file format's read and write versions).
    if (databaseBytes.size() >= 100) copy[18] = copy[19] = 1;
    if (sqlite3_deserialize(db.get(), "main", copy, static_cast<sqlite3_int64>(databaseBytes.size()),
                            static_cast<sqlite3_int64>(databaseBytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return std::nullopt;
    return readRows(db);
}

}  // namespace kivo::backup
