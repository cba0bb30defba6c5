/*
 * Builds the version line from two optional parts and, for this build, takes them from the
 * configured constants, treating an empty constant as missing.
 */
#include "ui/version_text.h"

#include <string_view>

#include "version_info.h"

namespace kivo {

namespace {

// An empty configured value counts as not set.
std::optional<std::string> configured(std::string_view value) {
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::string versionText(const std::optional<std::string>& shortVersion, const std::optional<std::string>& build) {
    // For example, "1.2" with no build number gives "v1.2 (build ?)".
    return "v" + shortVersion.value_or("?") + " (build " + build.value_or("?") + ")";
}

std::string versionText() { return versionText(configured(KIVO_VERSION_SHORT), configured(KIVO_VERSION_BUILD)); }

}  // namespace kivo
