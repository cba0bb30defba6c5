#pragma once
// The settings' version line: "v<version> (build <number>)", with "?" for a missing value.
#include <optional>
#include <string>

namespace kivo {

std::string versionText(const std::optional<std::string>& shortVersion, const std::optional<std::string>& build);

// The line for this build: the project version and build number fixed when it was configured.
std::string versionText();

}  // namespace kivo
