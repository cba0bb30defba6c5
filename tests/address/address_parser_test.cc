#include "address/address_parser.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

struct ParseCase {
    const char* name;
    const char* input;
    const char* contact;
    const char* phone;
    const char* province;
    const char* city;
    const char* area;
    const char* street;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

const ParseCase kCases[] = {
    // Everyday forms.
    {"name_phone_then_unspaced_regions", "张三 13812345678 广东省深圳市南山区科技园南路18号",
     "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园南路18号"},
    {"unspaced_regions_alone", "广东省深圳市南山区科技园南路18号",
     "", "", "广东省", "深圳市", "南山区", "科技园南路18号"},
    {"labels_and_line_breaks", "收货人：李四\n手机号：13912345678\n地址：北京市朝阳区建国路88号",
     "李四", "13912345678", "北京市", "", "朝阳区", "建国路88号"},
    {"commas_and_spaced_regions", "王五，13700001111，浙江省 杭州市 西湖区 文三路100号",
     "王五", "13700001111", "浙江省", "杭州市", "西湖区", "文三路100号"},
    {"name_after_address", "广东省 深圳市 南山区 科技园1号 赵六 13512345678",
     "赵六", "13512345678", "广东省", "深圳市", "南山区", "科技园1号"},
    {"autonomous_region_with_name", "13812345678 张三 内蒙古自治区呼和浩特市新城区中山路1号",
     "张三", "13812345678", "内蒙古自治区", "呼和浩特市", "新城区", "中山路1号"},
    {"autonomous_region_alone", "内蒙古自治区呼和浩特市新城区中山路1号",
     "", "", "内蒙古自治区", "呼和浩特市", "新城区", "中山路1号"},
    {"municipality_has_no_city", "北京市朝阳区建国路88号",
     "", "", "北京市", "", "朝阳区", "建国路88号"},
    {"municipality_written_twice", "上海市 上海市 浦东新区 世纪大道100号",
     "", "", "上海市", "上海市", "浦东新区", "世纪大道100号"},
    {"shared_district_alone_stays_as_written", "南山区科技园区1号",
     "", "", "", "", "南山区", "科技园区1号"},
    {"banner_alone_gets_its_league_and_region", "正蓝旗上都镇",
     "", "", "内蒙古自治区", "锡林郭勒盟", "正蓝旗", "上都镇"},
    {"more_than_eight_ideographs_before_suffix", "一二三四五六七八九省",
     "", "", "", "", "", "一二三四五六七八九省"},
    {"latin_word_before_regions_goes_to_street", "Tom 13812345678 江苏省南京市玄武区中山路1号",
     "", "13812345678", "江苏省", "南京市", "玄武区", "Tom 中山路1号"},
    {"five_ideograph_name_goes_to_street", "欧阳娜娜娜 13812345678 广东省 深圳市 南山区 科技园1号",
     "", "13812345678", "广东省", "深圳市", "南山区", "欧阳娜娜娜 科技园1号"},
    {"name_in_third_position", "广东省 深圳市 张三 13812345678",
     "张三", "13812345678", "广东省", "深圳市", "", ""},
    {"district_token_is_never_a_name", "南山区 13812345678", "", "13812345678", "", "", "南山区", ""},
    {"detailed_address_label_goes_whole", "详细地址：广东省深圳市南山区科技园 收货人：张三 手机号：13812345678",
     "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园"},
    {"label_without_colon_stays", "电话13812345678张三", "电话", "13812345678", "", "", "", "张三"},

    // The phone.
    {"phone_glued_to_name", "张三13812345678", "张三", "13812345678", "", "", "", ""},
    {"every_copy_of_the_phone_removed", "张三 13812345678 13812345678",
     "张三", "13812345678", "", "", "", ""},
    {"longer_digit_run", "138123456789", "", "13812345678", "", "", "", "9"},
    {"full_width_digits_in_phone", "张三 13８１２３４５６７８", "张三", "13８１２３４５６７８", "", "", "", ""},
    {"no_address_at_all", "hello", "", "", "", "", "", "hello"},

    // Spaces and characters.
    {"empty_text", "", "", "", "", "", "", ""},
    {"only_spaces_and_tab", " \t\u3000 ", "", "", "", "", "", ""},
    {"ideographic_space_joins_tokens", "张三\u300013812345678", "", "13812345678", "", "", "", "张三"},
    {"mark_on_region_suffix_leaves_with_it", "广东省\u0301深圳市南山区", "", "", "广东省", "深圳市", "南山区", ""},
    {"invalid_bytes_read_as_replacement", "\xff", "", "", "", "", "", "\uFFFD"},
};

class AddressParserTest : public testing::TestWithParam<ParseCase> {};

TEST_P(AddressParserTest, ParsesFields) {
    const ParseCase& c = GetParam();
    const ParsedAddress entry = parseAddress(c.input);
    EXPECT_EQ(entry.contact, c.contact);
    EXPECT_EQ(entry.phone, c.phone);
    EXPECT_EQ(entry.province, c.province);
    EXPECT_EQ(entry.city, c.city);
    EXPECT_EQ(entry.area, c.area);
    EXPECT_EQ(entry.street, c.street);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressParserTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ParsedAddressTest, RecordTakesTheCallersIdAndLabel) {
    const Uuid id = Uuid::random();
    const AddressEntry entry = parseAddress("张三 13812345678 北京市朝阳区建国路88号").toEntry(id, "公司");
    EXPECT_EQ(entry, (AddressEntry{id, "张三", "13812345678", "北京市", "", "朝阳区", "建国路88号", "公司"}));
}

}  // namespace
}  // namespace kivo
