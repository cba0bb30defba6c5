/*
 * Equality of optional navigation commands, by their operator==.
 */
#include "browser/browser_bindings.h"

namespace kivo {

bool sameBindingValue(const std::optional<NavCommand>& a, const std::optional<NavCommand>& b) { return a == b; }

}  // namespace kivo
