/*
 * Checks the three address fields against the division table in two stages. candidates turns each
 * field into the divisions whose official name it holds and that fit its slot. checkRegions then
 * tries fixed subsets of slots, largest first, and asks consistent whether one division per chosen
 * slot forms a chain. The first subset that passes is kept, and each non-empty field outside it is
 * flagged.
 */
#include "address/region_check.h"

#include <array>
#include <vector>

#include "address/division_table.h"
#include "address/unicode_text.h"

namespace kivo {

namespace {

using divisions::DivisionTable;
using divisions::Level;

// Divisions whose official name the field holds, fit for that slot.
std::vector<std::int32_t> candidates(const DivisionTable& table, std::string_view field, int slot) {
    std::vector<std::int32_t> found;
    if (field.empty()) return found;
    for (const divisions::NameRef& ref : table.lookup(address_text::decodeUtf8(field))) {
        // Only official names count here; a short form in the field confirms nothing.
        if (ref.shortForm) continue;
        const divisions::Division& d = table.at(ref.division);
        // A prefecture directly under a province that is not a municipality, with a six-character
        // code not ending in "00", is also accepted in the district slot.
        const bool directUnit = d.level == Level::prefecture && d.parent >= 0 &&
                                !table.isMunicipality(d.parent) && table.at(d.parent).level == Level::province &&
                                d.code.size() == 6 && d.code.substr(4) != "00";
        const bool fits = slot == 0   ? d.level == Level::province
                          : slot == 1 ? d.level == Level::prefecture
                                      : d.inCountySlot() || directUnit;
        if (fits) found.push_back(ref.division);
    }
    return found;
}

// Whether one division of each chosen slot makes a chain of the table.
bool consistent(const DivisionTable& table, const std::array<std::vector<std::int32_t>, 3>& slots,
                const std::array<bool, 3>& chosen) {
    auto linked = [&](std::int32_t upper, std::int32_t lower) {
        return upper == lower || table.isAbove(upper, lower);  // a direct unit may fill city and district
    };
    // A left-out slot iterates this single -1, so the nested loops still run once for it and the
    // link tests skip it.
    const std::vector<std::int32_t> none{-1};
    const auto& ps = chosen[0] ? slots[0] : none;
    const auto& cs = chosen[1] ? slots[1] : none;
    const auto& as = chosen[2] ? slots[2] : none;
    for (std::int32_t p : ps) {
        for (std::int32_t c : cs) {
            // Prunes province–city pairs early, before any district is tried.
            if (p >= 0 && c >= 0 && !linked(p, c)) continue;
            for (std::int32_t a : as) {
                // The district slot is not chosen; the province–city pair already passed.
                if (a < 0) return true;
                // The district must lie under each chosen higher slot, city and province alike.
                if ((c < 0 || linked(c, a)) && (p < 0 || linked(p, a))) return true;
            }
        }
    }
    return false;
}

}  // namespace

RegionCheck checkRegions(std::string_view province, std::string_view city, std::string_view area) {
    const DivisionTable& table = divisions::divisionTable();
    const std::array<std::string_view, 3> fields{province, city, area};
    std::array<std::vector<std::int32_t>, 3> slots;
    for (int s = 0; s < 3; ++s) slots[static_cast<std::size_t>(s)] = candidates(table, fields[static_cast<std::size_t>(s)], s);

    // Subsets of the filled fields, largest first, higher levels first on a tie.
    static constexpr std::array<std::array<bool, 3>, 7> kSubsets = {{
        {true, true, true}, {true, true, false}, {true, false, true}, {false, true, true},
        {true, false, false}, {false, true, false}, {false, false, true},
    }};
    std::array<bool, 3> kept{false, false, false};
    for (const auto& subset : kSubsets) {
        bool usable = true;
        for (std::size_t s = 0; s < 3; ++s) usable = usable && (!subset[s] || !slots[s].empty());
        // No subset passing leaves kept all false, flagging every non-empty field.
        if (usable && consistent(table, slots, subset)) {
            kept = subset;
            break;
        }
    }
    RegionCheck check;
    check.province = !province.empty() && !kept[0];
    check.city = !city.empty() && !kept[1];
    check.area = !area.empty() && !kept[2];
    return check;
}

}  // namespace kivo
