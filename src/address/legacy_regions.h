#pragma once
// The written rules for a region name the division table does not know (a
// district newer than the table, a typo): 2 to 8 ideographs and a suffix, at
// the start of the text, the shortest run that completes the name.
#include <cstddef>
#include <string_view>

namespace kivo::legacy_regions {

enum class Kind {
    province,  // then 省, 市 or 自治区
    city,      // then 市
    area,      // then 区, 县 or 旗
};

// Length of the name of that kind the text starts with, 0 when there is none.
std::size_t nameLength(std::u32string_view text, Kind kind);

}  // namespace kivo::legacy_regions
