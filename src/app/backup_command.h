#pragma once
// `kivobrowser --export FILE` and `kivobrowser --import FILE [--replace]`: export and import
// for scripts, without a window. Export also works while the app runs (the settings are
// copied through SQLite's backup); import refuses while the app has the home open, since
// the running app would write its own records over the imported ones.
#include <optional>

#include "model/paths.h"

namespace kivo {

// The exit status when the arguments ask for export or import; none otherwise (the app
// starts as usual). Messages go to standard error, in Chinese.
std::optional<int> runBackupCommand(int argc, char* argv[], const AppPaths& paths);

}  // namespace kivo
