#pragma once
// Whether the province, city and district of an address are places the
// national division table knows, so the confirmation sheet can ask the user to
// check the others ("未在全国行政区划中找到，请核对").
#include <string_view>

namespace kivo {

// true: the field is not empty, yet the table does not confirm it.
struct RegionCheck {
    bool province = false;
    bool city = false;
    bool area = false;

    bool anyUnconfirmed() const { return province || city || area; }
    friend bool operator==(const RegionCheck&, const RegionCheck&) = default;
};

// Checks the three fields (UTF-8) against the table by their official full
// names. The non-empty fields must form one chain of the table: the city lies
// in the province, the district in the city (or, the city left empty, in the
// province). When they do not, the largest part of them that does is taken as
// right, the higher levels first on a tie, and the rest is flagged: 广东省 +
// 杭州市 + 西湖区 flags the province. Empty fields are never flagged. Fits the
// parser's conventions: 北京市 with an empty city and 朝阳区 is fine, and so is
// a city written out (北京市 北京市 朝阳区); a unit directly under its province
// (湖北省 仙桃市) may stand as the city or as the district; the townships of a
// city without counties (广东省 东莞市 虎门镇) stand as the district.
// Thread-safe; the table is built at the first call.
RegionCheck checkRegions(std::string_view province, std::string_view city, std::string_view area);

}  // namespace kivo
