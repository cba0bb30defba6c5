/*
 * Builds the app's file locations from the environment: a non-empty KIVOBROWSER_HOME roots
 * everything; otherwise each XDG variable is used, or its usual folder under HOME.
 */
#include "model/paths.h"

#include <cstdlib>

namespace kivo {

namespace {
std::filesystem::path xdgDir(const char* variable, const char* fallbackUnderHome) {
    // Only an absolute value counts; a relative or empty one falls back to HOME, or to /tmp when
    // HOME is unset or empty.
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / fallbackUnderHome;
}
}  // namespace

AppPaths AppPaths::fromEnvironment() {
    AppPaths p;
    if (const char* home = std::getenv("KIVOBROWSER_HOME"); home && *home) {
        const std::filesystem::path root = home;
        p.defaultsFile = root / "defaults.sqlite3";
        p.identitiesData = root / "identities";
        p.identitiesCache = root / "identities";
        return p;
    }
    p.defaultsFile = xdgDir("XDG_CONFIG_HOME", ".config") / "kivobrowser" / "defaults.sqlite3";
    p.identitiesData = xdgDir("XDG_DATA_HOME", ".local/share") / "kivobrowser" / "identities";
    p.identitiesCache = xdgDir("XDG_CACHE_HOME", ".cache") / "kivobrowser" / "identities";
    return p;
}

}  // namespace kivo
