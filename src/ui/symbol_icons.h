#pragma once
// The stored symbol image names ("chevron.left", "house.fill", ...) are kept as they are;
// this table gives the freedesktop/Adwaita symbolic icon drawn for each.
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// The icon name for a symbol; a generic icon for names the table does not know.
std::string iconForSymbol(std::string_view symbol);

// Every symbol the table knows.
std::vector<std::string_view> knownSymbols();

}  // namespace kivo
