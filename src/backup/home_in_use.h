#pragma once
// Whether a running app has the home's settings database open, read off the locks SQLite
// holds while a connection in WAL mode is open, without opening or changing anything.
#include <filesystem>

namespace kivo::backup {

bool settingsInUse(const std::filesystem::path& defaultsFile);

}  // namespace kivo::backup
