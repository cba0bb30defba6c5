/*
 * Keeps one SQLite table of key/value rows behind three prepared statements that live as long as
 * the connection. The constructor calls open(), which sets WAL and full sync, creates the table
 * and prepares the statements. On damage, the file and its -wal and -shm files are moved aside and
 * open() is retried; failing that, an in-memory database stands in. Single-key reads go through
 * withValue, and writes go through put or remove and then step, which records the error text.
 */
#include "model/defaults_store.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

namespace kivo {

namespace {
// SQLite may report extended codes; masking to the low byte maps each one, such as
// SQLITE_CORRUPT_VTAB, to its primary code.
bool isDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Moves the database and its journal files aside under a name no file has yet.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) return std::nullopt;
    // The -wal and -shm files move only after the main file has moved, and they take its new name
    // so the copy keeps its log.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target + suffix, ec);
    }
    return std::filesystem::path(target);
}
}  // namespace

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

DefaultsStore::DefaultsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    OpenResult result = open();
    if (result == OpenResult::ok) return;
    // sqlite3_open_v2 can leave a handle even when it fails, and statements may already be
    // prepared, so both are released before any retry.
    close();
    if (result == OpenResult::damaged) {
        movedAside_ = moveAside(file_);
        if (movedAside_ && open() == OpenResult::ok) return;
        close();
    }
    // Nothing on disk is usable: keep the app running on a store in memory.
    close();
    const auto onDisk = file_;
    file_ = ":memory:";
    open();
    file_ = onDisk;
}

DefaultsStore::~DefaultsStore() { close(); }

DefaultsStore::OpenResult DefaultsStore::open() {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return isDamage(rc) ? OpenResult::damaged : OpenResult::failed;
    // A locked database is retried for up to two seconds before a step fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // Large pages: the documents are whole lists, rewritten on every change. Only
    // takes effect when the file is new. Reading the schema (journal mode) is what
    // reveals a file that is not a database.
    sqlite3_exec(db_, "PRAGMA page_size=65536", nullptr, nullptr, nullptr);
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (isDamage(rc)) return OpenResult::damaged;
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS defaults(key TEXT PRIMARY KEY NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (isDamage(rc)) return OpenResult::damaged;
    select_ = prepare("SELECT value FROM defaults WHERE key = ?1");
    upsert_ = prepare("INSERT INTO defaults(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    delete_ = prepare("DELETE FROM defaults WHERE key = ?1");
    // Only the lookup statement decides success; a missing upsert_ or delete_ later makes writes
    // fail with a message. A failed prepare is classed by the connection's last error.
    if (select_) return OpenResult::ok;
    return isDamage(sqlite3_errcode(db_)) ? OpenResult::damaged : OpenResult::failed;
}

void DefaultsStore::close() {
    // sqlite3_finalize accepts null and db_ is checked, so close() may run on a half-open or
    // already closed store, as the constructor does.
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3_stmt* DefaultsStore::prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

namespace {
// Runs the lookup and hands the row's value to `use`; resets the statement after.
template <class Use>
auto withValue(sqlite3_stmt* select, std::string_view key, Use use) -> decltype(use(select, false)) {
    // Without a lookup statement every read sees a missing key and gets none or the fallback.
    if (!select) return use(select, false);
    // SQLITE_STATIC does not copy the key, so the caller's buffer must last through the step. The
    // reset and clear that follow drop the statement's pointer to it before returning.
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(select) == SQLITE_ROW;
    auto result = use(select, found);
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return result;
}

std::string columnBytes(sqlite3_stmt* s) {
    const void* p = sqlite3_column_blob(s, 0);
    const int n = sqlite3_column_bytes(s, 0);
    // The blob is fetched before the byte count, the order SQLite asks for. A zero-length value
    // gives a null pointer, which becomes an empty string.
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}
}  // namespace

std::optional<std::string> DefaultsStore::string(std::string_view key) const {
    return withValue(select_, key, [](sqlite3_stmt* s, bool found) -> std::optional<std::string> {
        if (!found || sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::nullopt;
        return columnBytes(s);
    });
}

std::optional<std::string> DefaultsStore::data(std::string_view key) const {
    return withValue(select_, key, [](sqlite3_stmt* s, bool found) -> std::optional<std::string> {
        if (!found || sqlite3_column_type(s, 0) != SQLITE_BLOB) return std::nullopt;
        return columnBytes(s);
    });
}

std::optional<std::string> DefaultsStore::rawBytes(std::string_view key) const {
    return withValue(select_, key, [](sqlite3_stmt* s, bool found) -> std::optional<std::string> {
        // Any non-null kind comes back as bytes; an INTEGER 1 reads as "1".
        if (!found || sqlite3_column_type(s, 0) == SQLITE_NULL) return std::nullopt;
        return columnBytes(s);
    });
}

bool DefaultsStore::contains(std::string_view key) const {
    return withValue(select_, key, [](sqlite3_stmt*, bool found) { return found; });
}

std::vector<std::string> DefaultsStore::keys() const {
    std::vector<std::string> out;
    // Prepared anew on each call; with no connection the prepare fails and the list comes back
    // empty.
    sqlite3_stmt* s = prepare("SELECT key FROM defaults ORDER BY key");
    if (!s) return out;
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}

bool DefaultsStore::boolean(std::string_view key, bool fallback) const {
    return withValue(select_, key, [fallback](sqlite3_stmt* s, bool found) {
        // Only INTEGER counts, so a REAL 1.0 or the text "1" gives the fallback.
        if (!found || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return fallback;
        return sqlite3_column_int64(s, 0) != 0;
    });
}

double DefaultsStore::number(std::string_view key, double fallback) const {
    return withValue(select_, key, [fallback](sqlite3_stmt* s, bool found) {
        if (!found) return fallback;
        const int type = sqlite3_column_type(s, 0);
        // INTEGER is accepted too, so a stored boolean true reads as 1.0.
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return fallback;
        return sqlite3_column_double(s, 0);
    });
}

bool DefaultsStore::put(std::string_view key, Kind kind, const void* bytes, std::size_t size, double number) {
    if (!upsert_) {
        lastWriteError_ = "no database to write to";
        return false;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (kind) {
        case Kind::text: sqlite3_bind_text64(upsert_, 2, static_cast<const char*>(bytes), size, SQLITE_STATIC, SQLITE_UTF8); break;
        // A null pointer would bind SQL NULL, which the reads treat as missing, so an empty value
        // binds "" and is stored as a zero-length BLOB.
        case Kind::blob: sqlite3_bind_blob64(upsert_, 2, bytes ? bytes : "", size, SQLITE_STATIC); break;
        case Kind::integer: sqlite3_bind_int64(upsert_, 2, static_cast<sqlite3_int64>(number)); break;
        case Kind::real: sqlite3_bind_double(upsert_, 2, number); break;
    }
    return step(upsert_);
}

bool DefaultsStore::step(sqlite3_stmt* write) {
    // Each statement runs in autocommit, so SQLITE_DONE means the change has been committed.
    const bool ok = sqlite3_step(write) == SQLITE_DONE;
    if (!ok) lastWriteError_ = sqlite3_errmsg(db_);
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
    return ok;
}

bool DefaultsStore::setString(std::string_view key, const std::optional<std::string>& value) {
    // Removing a key that is not there still succeeds, since a DELETE of no rows finishes
    // normally.
    if (!value) return remove(key);
    return put(key, Kind::text, value->data(), value->size(), 0);
}

bool DefaultsStore::setData(std::string_view key, const std::optional<std::string>& value) {
    if (!value) return remove(key);
    return put(key, Kind::blob, value->data(), value->size(), 0);
}

bool DefaultsStore::setBoolean(std::string_view key, bool value) { return put(key, Kind::integer, nullptr, 0, value ? 1 : 0); }
bool DefaultsStore::setNumber(std::string_view key, double value) { return put(key, Kind::real, nullptr, 0, value); }

bool DefaultsStore::remove(std::string_view key) {
    if (!delete_) {
        lastWriteError_ = "no database to write to";
        return false;
    }
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return step(delete_);
}

}  // namespace kivo
