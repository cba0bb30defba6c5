/*
 * Table-driven tests of parseAddress. Each ParseCase gives an input text and the six fields
 * expected from it, and an empty string stands for a field the parser must leave empty. The cases
 * are grouped into everyday forms, regions checked against the national division table, street
 * names that must not become regions, recipient names and labels as shops and chats write them,
 * phone formats, and unusual spaces or characters. A separate test checks that toEntry keeps the
 * parsed fields and adds the caller's id and label.
 */
#include "address/address_parser.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// The expected fields are listed in the order the test compares them. name becomes the gtest case
// name, so it has to be unique in kCases and made only of letters, digits and underscores.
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

// Lets gtest print a failing parameter as its case name instead of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

// What the cases expect: a municipality leaves city empty unless the city is written out again; a
// district name shared by several cities fills province and city only when a written city or
// province settles which one is meant; five-character names and Latin words move to street; the
// phone is accepted with +86, 0086, dashes or spaces, and every copy of it is removed from the
// text; full-width digits are kept as written; and a label without a colon stays in the text.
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

    // Regions against the national division table.
    {"county_level_city_is_the_district", "张伟 13912345678 河北省石家庄市辛集市人民路1号",
     "张伟", "13912345678", "河北省", "石家庄市", "辛集市", "人民路1号"},
    {"one_character_county", "河北省石家庄市赵县石塔路1号", "", "", "河北省", "石家庄市", "赵县", "石塔路1号"},
    {"one_character_county_after_its_prefecture_short_form", "河北邯郸涉县人民路1号",
     "", "", "河北省", "邯郸市", "涉县", "人民路1号"},
    {"one_character_county_alone_is_street", "赵县人民路1号", "", "", "", "", "", "赵县人民路1号"},
    {"autonomous_prefecture", "四川省甘孜藏族自治州康定市炉城镇1号",
     "", "", "四川省", "甘孜藏族自治州", "康定市", "炉城镇1号"},
    {"prefecture_area", "新疆维吾尔自治区喀什地区喀什市人民东路1号",
     "", "", "新疆维吾尔自治区", "喀什地区", "喀什市", "人民东路1号"},
    {"league", "内蒙古锡林郭勒盟锡林浩特市那达慕大街1号",
     "", "", "内蒙古自治区", "锡林郭勒盟", "锡林浩特市", "那达慕大街1号"},
    {"autonomous_prefecture_short_forms", "湖北恩施州恩施市舞阳大街1号",
     "", "", "湖北省", "恩施土家族苗族自治州", "恩施市", "舞阳大街1号"},
    {"without_province", "深圳市龙华区民治大道1号", "", "", "广东省", "深圳市", "龙华区", "民治大道1号"},
    {"county_level_city_alone", "福清市石竹街道1号", "", "", "福建省", "福州市", "福清市", "石竹街道1号"},
    {"county_short_form_alone_when_unique", "昆山花桥镇1号", "", "", "江苏省", "苏州市", "昆山市", "花桥镇1号"},
    {"short_forms", "广东深圳南山区科技园1号", "", "", "广东省", "深圳市", "南山区", "科技园1号"},
    {"short_forms_throughout", "福建宁德福鼎人民路1号", "", "", "福建省", "宁德市", "福鼎市", "人民路1号"},
    {"autonomous_county_short_form", "广西桂林恭城城中路1号", "", "", "广西壮族自治区", "桂林市", "恭城瑶族自治县", "城中路1号"},
    {"shared_district_decided_by_its_city", "吉林省长春市朝阳区红旗街1号",
     "", "", "吉林省", "长春市", "朝阳区", "红旗街1号"},
    {"shared_district_decided_by_its_province", "西藏拉萨城关区北京中路1号",
     "", "", "西藏自治区", "拉萨市", "城关区", "北京中路1号"},
    {"shared_district_province_alone_leaves_city_open", "江苏省鼓楼区中山路1号",
     "", "", "江苏省", "", "鼓楼区", "中山路1号"},
    {"shared_district_alone_guesses_nothing", "朝阳区建国路1号", "", "", "", "", "朝阳区", "建国路1号"},
    {"region_written_twice", "海南省三亚市天涯区海南省三亚市天涯区凤凰镇1号",
     "", "", "海南省", "三亚市", "天涯区", "凤凰镇1号"},
    {"district_written_twice", "深圳市南山区 南山区 科技园1号", "", "", "广东省", "深圳市", "南山区", "科技园1号"},
    {"municipality_short_form", "北京朝阳区建国路88号", "", "", "北京市", "", "朝阳区", "建国路88号"},
    {"municipality_city_written_out", "北京市北京市朝阳区建国路88号", "", "", "北京市", "北京市", "朝阳区", "建国路88号"},
    {"municipality_district_alone", "海淀区中关村大街1号", "", "", "北京市", "", "海淀区", "中关村大街1号"},
    {"municipality_county", "重庆市城口县葛城街道1号", "", "", "重庆市", "", "城口县", "葛城街道1号"},
    {"unit_under_its_province_is_the_city", "湖北省仙桃市沙嘴街道1号", "", "", "湖北省", "仙桃市", "", "沙嘴街道1号"},
    {"township_of_a_city_without_counties", "广东省东莞市虎门镇太沙路1号",
     "", "", "广东省", "东莞市", "虎门镇", "太沙路1号"},
    {"township_short_form_after_its_city", "东莞长安振安路1号", "", "", "广东省", "东莞市", "长安镇", "振安路1号"},
    {"subdistrict_written_as_the_old_district", "广东省中山市石岐区孙文中路1号",
     "", "", "广东省", "中山市", "石岐街道", "孙文中路1号"},
    {"district_newer_than_the_table", "广东省深圳市新设区人民路1号", "", "", "广东省", "深圳市", "新设区", "人民路1号"},
    {"typo_in_city_keeps_the_written_rules", "广东省深训市南山区科技园1号",
     "", "", "广东省", "深训市", "南山区", "科技园1号"},
    {"regions_glued_to_the_name", "张三广东省深圳市南山区科技园1号", "张三", "", "广东省", "深圳市", "南山区", "科技园1号"},

    // Street names are no regions.
    {"zhongshan_road", "中山路1号", "", "", "", "", "", "中山路1号"},
    {"beijing_road", "北京路100号", "", "", "", "", "", "北京路100号"},
    {"changan_avenue_after_municipality", "北京市长安街1号", "", "", "北京市", "", "", "长安街1号"},
    {"nanjing_west_road_after_municipality", "上海市南京西路1号", "", "", "上海市", "", "", "南京西路1号"},
    {"nanjing_west_road_after_province_short_form", "江苏南京西路1号", "", "", "江苏省", "", "", "南京西路1号"},
    {"renmin_road", "人民路1号", "", "", "", "", "", "人民路1号"},
    {"province_then_zhongshan_road", "广东中山路1号", "", "", "广东省", "", "", "中山路1号"},
    {"city_gate_is_street", "北京市朝阳门外大街1号", "", "", "北京市", "", "", "朝阳门外大街1号"},
    {"university_is_street", "深圳大学1号楼", "", "", "", "", "", "深圳大学1号楼"},
    {"street_word_near_a_lone_short_form", "金沙江路100号", "", "", "", "", "", "金沙江路100号"},

    // Recipient and labels as shops and chats write them.
    {"name_after_the_address", "广东省深圳市南山区科技园南路18号 阳光花园 2单元 李飞",
     "李飞", "", "广东省", "深圳市", "南山区", "科技园南路18号 阳光花园 2单元"},
    {"name_with_receipt_mark", "广东省深圳市南山区科技园1号 唐娜明收 13812345678",
     "唐娜明", "13812345678", "广东省", "深圳市", "南山区", "科技园1号"},
    {"lone_receipt_mark_dropped", "韩一 收 宁夏回族自治区银川市金凤区天府大道138号",
     "韩一", "", "宁夏回族自治区", "银川市", "金凤区", "天府大道138号"},
    {"region_words_are_never_a_name", "广东 深圳 南山 科技园 张三", "张三", "", "广东省", "深圳市", "南山区", "科技园"},
    {"shop_order_labels",
     "收货人：张三 手机号码：13812345678 所在地区：广东省深圳市南山区 详细地址：科技园1号",
     "张三", "13812345678", "广东省", "深圳市", "南山区", "科技园1号"},
    {"labels_with_ascii_colons", "收件人: 李四 联系电话: 13912345678 收货地址: 北京市朝阳区建国路88号",
     "李四", "13912345678", "北京市", "", "朝阳区", "建国路88号"},
    {"labels_followed_by_a_space", "联系方式 13912345678 收件人 李四 收货地址 北京市海淀区中关村大街1号",
     "李四", "13912345678", "北京市", "", "海淀区", "中关村大街1号"},

    // The phone.
    {"phone_glued_to_name", "张三13812345678", "张三", "13812345678", "", "", "", ""},
    {"every_copy_of_the_phone_removed", "张三 13812345678 13812345678",
     "张三", "13812345678", "", "", "", ""},
    {"longer_digit_run", "138123456789", "", "13812345678", "", "", "", "9"},
    {"full_width_digits_in_phone", "张三 13８１２３４５６７８", "张三", "13８１２３４５６７８", "", "", "", ""},
    {"no_address_at_all", "hello", "", "", "", "", "", "hello"},
    {"phone_in_dashed_groups", "张三 138-1234-5678", "张三", "13812345678", "", "", "", ""},
    {"phone_in_spaced_groups", "张三 138 1234 5678", "张三", "13812345678", "", "", "", ""},
    {"phone_with_country_code", "张三 +86 13812345678", "张三", "13812345678", "", "", "", ""},
    {"phone_with_country_code_and_dashes", "张三 +86-138-1234-5678", "张三", "13812345678", "", "", "", ""},
    {"phone_with_double_zero_country_code", "张三 008613812345678", "张三", "13812345678", "", "", "", ""},
    {"phone_with_bracketed_country_code", "张三（+86）13812345678", "张三", "13812345678", "", "", "", ""},
    {"groups_inside_a_longer_number_are_no_phone", "张三 9138 1234 5678", "张三", "", "", "", "", "9138 1234 5678"},
    {"byte_order_mark_ignored", "\xEF\xBB\xBF张三 13812345678", "张三", "13812345678", "", "", "", ""},

    // Spaces and characters.
    {"empty_text", "", "", "", "", "", "", ""},
    {"only_spaces_and_tab", " \t\u3000 ", "", "", "", "", "", ""},
    {"ideographic_space_joins_tokens", "张三\u300013812345678", "", "13812345678", "", "", "", "张三"},
    {"mark_on_region_suffix_leaves_with_it", "广东省\u0301深圳市南山区", "", "", "广东省", "深圳市", "南山区", ""},
    {"invalid_bytes_read_as_replacement", "\xff", "", "", "", "", "", "\uFFFD"},
};

// A parameterised fixture with no state of its own; each test instance receives one ParseCase.
class AddressParserTest : public testing::TestWithParam<ParseCase> {};

TEST_P(AddressParserTest, ParsesFields) {
    const ParseCase& c = GetParam();
    // Only the input is passed in; each case's expected fields are compared with the parser's
    // output.
    const ParsedAddress entry = parseAddress(c.input);
    // All six fields are checked with EXPECT rather than ASSERT, so a failing case reports every
    // wrong field, not just the first one.
    EXPECT_EQ(entry.contact, c.contact);
    EXPECT_EQ(entry.phone, c.phone);
    EXPECT_EQ(entry.province, c.province);
    EXPECT_EQ(entry.city, c.city);
    EXPECT_EQ(entry.area, c.area);
    EXPECT_EQ(entry.street, c.street);
}

// The fourth argument names each instance after its ParseCase::name, so a failure is reported by
// that readable name rather than by an index.
INSTANTIATE_TEST_SUITE_P(Cases, AddressParserTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// A random id shows that toEntry takes whatever id it is given instead of producing one of its
// own.
TEST(ParsedAddressTest, RecordTakesTheCallersIdAndLabel) {
    const Uuid id = Uuid::random();
    const AddressEntry entry = parseAddress("张三 13812345678 北京市朝阳区建国路88号").toEntry(id, "公司");
    // The aggregate lists id, contact, phone, province, city, area, street and label; city stays
    // empty for the municipality, as in the parse cases.
    EXPECT_EQ(entry, (AddressEntry{id, "张三", "13812345678", "北京市", "", "朝阳区", "建国路88号", "公司"}));
}

}  // namespace
}  // namespace kivo
