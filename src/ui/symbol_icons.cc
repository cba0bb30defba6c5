/*
 * Maps stored symbol names to icon-theme names by a linear search over a constant table, and gives
 * a generic icon to any name that is missing from it. knownSymbols lists the table's keys in table
 * order. Several symbols share one icon, for example "house" and "house.fill", or "cart",
 * "cart.fill" and "bag".
 */
#include "ui/symbol_icons.h"

#include <utility>

namespace kivo {

namespace {

// Names are matched exactly and case-sensitively; if a name appeared twice, only its first row
// would count, since the lookup stops at the first match.
constexpr std::pair<std::string_view, std::string_view> kTable[] = {
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.right", "pan-end-symbolic"},
    {"chevron.down", "pan-down-symbolic"},
    {"line.horizontal.3", "open-menu-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"square.on.square", "view-paged-symbolic"},
    {"plus.square.on.square", "tab-new-symbolic"},
    {"folder", "folder-symbolic"},
    {"gearshape", "emblem-system-symbolic"},
    {"trash", "user-trash-symbolic"},
    {"pencil", "document-edit-symbolic"},
    {"checkmark.square.fill", "checkbox-checked-symbolic"},
    {"square", "checkbox-symbolic"},
    // A filled circle with a check, as the current identity's mark shows it.
    {"checkmark.circle.fill", "emblem-default-symbolic"},
    {"circle", "radio-symbolic"},
    {"plus.circle.fill", "list-add-symbolic"},
    {"house.fill", "go-home-symbolic"},
    {"house", "go-home-symbolic"},
    {"chevron.forward", "go-next-symbolic"},
    {"chevron.backward", "go-previous-symbolic"},
    {"arrow.right", "go-next-symbolic"},
    {"arrow.left", "go-previous-symbolic"},
    {"doc.on.clipboard", "edit-paste-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"mappin.and.ellipse", "mark-location-symbolic"},
    {"location", "mark-location-symbolic"},
    {"globe", "web-browser-symbolic"},
    {"magnifyingglass", "system-search-symbolic"},
    // The icon theme has no cart: a parcel stands for shopping.
    {"cart", "package-x-generic-symbolic"},
    {"bag", "package-x-generic-symbolic"},
    {"star", "starred-symbolic"},
    {"person.crop.circle", "avatar-default-symbolic"},
    {"person.crop.circle.fill", "avatar-default-symbolic"},
    {"cart.fill", "package-x-generic-symbolic"},
    {"map.pin.fill", "mark-location-symbolic"},
    {"doc.on.clipboard.fill", "edit-paste-symbolic"},
};

constexpr std::string_view kFallback = "image-missing-symbolic";

}  // namespace

// The views point into string literals held by the constant table, so they stay valid for the life
// of the program.
std::vector<std::string_view> knownSymbols() {
    std::vector<std::string_view> names;
    for (const auto& [name, icon] : kTable) names.push_back(name);
    return names;
}

// Returns an owned string copied from the table row, or the fallback when no row matches.
std::string iconForSymbol(std::string_view symbol) {
    for (const auto& [name, icon] : kTable)
        if (name == symbol) return std::string(icon);
    return std::string(kFallback);
}

}  // namespace kivo
