#pragma once
// What one web process of this app costs, measured now: the average proportional set size
// (PSS: shared pages split among their users) of the engine's web processes below this
// process. Every shown or kept identity has one web process.
#include <optional>

namespace kivo {

// Whole MiB, rounded; none while no web process runs (or /proc cannot be read).
std::optional<int> webProcessPssMiB();

// When nothing can be measured: one web process on a small shop page, measured by the
// identity-switch benchmark (bench/README.md).
inline constexpr int kTypicalWebProcessMiB = 60;

}  // namespace kivo
