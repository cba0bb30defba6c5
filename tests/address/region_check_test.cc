/*
 * Feeds province, city and area names to checkRegions and compares, field by field, which of them
 * it flags as not confirmed by the division table, and whether anyUnconfirmed agrees. Each case
 * gives the expected flags as a RegionCheck, where kNone means nothing is flagged.
 */
#include "address/region_check.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

struct CheckCase {
    const char* name;
    const char* province;
    const char* city;
    const char* area;
    RegionCheck flagged;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

constexpr RegionCheck kNone{};

// In these cases, empty fields and a missing city level are never flagged. A name that is present
// but contradicts the chain, or that the table lacks, is flagged. Short forms and typos are
// flagged too, so only official names pass.
const CheckCase kCases[] = {
    {"full_chain", "广东省", "深圳市", "南山区", kNone},
    {"all_empty", "", "", "", kNone},
    {"municipality_without_city", "北京市", "", "朝阳区", kNone},
    {"municipality_city_written_out", "北京市", "北京市", "朝阳区", kNone},
    {"shared_district_in_its_city", "吉林省", "长春市", "朝阳区", kNone},
    {"district_without_city", "广东省", "", "南山区", kNone},
    {"unit_under_its_province_as_city", "湖北省", "仙桃市", "", kNone},
    {"unit_under_its_province_as_district", "湖北省", "", "仙桃市", kNone},
    {"township_of_city_without_counties", "广东省", "东莞市", "虎门镇", kNone},
    {"district_of_another_city", "广东省", "深圳市", "朝阳区", {false, false, true}},
    {"province_of_another_chain", "广东省", "杭州市", "西湖区", {true, false, false}},
    {"city_of_another_province", "广东省", "杭州市", "南山区", {false, true, false}},
    {"district_unknown_to_the_table", "广东省", "深圳市", "新设区", {false, false, true}},
    {"short_forms_are_not_official_names", "广东", "深圳", "南山", {true, true, true}},
    {"typo_in_province", "广东剩", "深圳市", "南山区", {true, false, false}},
    {"only_an_unknown_city", "", "深训市", "", {false, true, false}},
};

class RegionCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(RegionCheckTest, FlagsFieldsTheTableDoesNotConfirm) {
    const CheckCase& c = GetParam();
    const RegionCheck got = checkRegions(c.province, c.city, c.area);
    EXPECT_EQ(got.province, c.flagged.province);
    EXPECT_EQ(got.city, c.flagged.city);
    EXPECT_EQ(got.area, c.flagged.area);
    // anyUnconfirmed must equal the three flags ORed together, in both directions.
    EXPECT_EQ(got.anyUnconfirmed(), c.flagged.province || c.flagged.city || c.flagged.area);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionCheckTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kivo
