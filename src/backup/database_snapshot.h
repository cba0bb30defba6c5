#pragma once
// A consistent copy of a SQLite database that may be in use: SQLite's online backup reads
// every page under one read transaction into a database in memory, whose bytes are then
// the copy. Writers in other processes (the running app, WebKit's network process) keep
// writing; the copy is the state of one instant.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::backup {

// The database file's bytes as of one instant; none, with `error` set, when it cannot be
// read as a database.
std::optional<std::string> snapshotDatabase(const std::filesystem::path& file, std::string& error);

// Whether the file starts with the SQLite header.
bool isSqliteFile(const std::filesystem::path& file);

// The rows of the settings database's one table, read from a database file that is not in
// use (a staged copy). None when it is not such a database.
struct SettingsRow {
    std::string key;
    int type = 0;  // SQLITE_TEXT, SQLITE_BLOB, SQLITE_INTEGER, SQLITE_FLOAT
    std::string bytes;
    double number = 0;
};
std::optional<std::vector<SettingsRow>> readSettingsRows(const std::filesystem::path& file);
// The same rows from a database's bytes (a snapshot).
std::optional<std::vector<SettingsRow>> readSettingsRowsFromBytes(std::string_view databaseBytes);

}  // namespace kivo::backup
