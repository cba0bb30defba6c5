// Runs the built kivo-parse-address binary on prepared input and checks its
// standard output, standard error and exit status.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// One run of the tool, with its arguments, the bytes fed on standard input, and the exact standard
// output, standard error and exit status expected. The name is also the gtest instance name and
// the stem of the case's scratch files, so it must be unique and made only of letters, digits and
// underscores.
struct ToolCase {
    const char* name;
    const char* arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Lets gtest show a failing case by its name rather than as raw bytes.
void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.name; }

// Each record prints as one compact JSON object with the fields in a fixed order, ending in a
// newline. A municipality's record leaves city empty.
const std::string kLiSi =
    R"({"contact":"李四","phone":"13912345678","province":"北京市","city":"","area":"朝阳区","street":"建国路88号","label":"公司"})"
    "\n";
const std::string kWangWu =
    R"({"contact":"王五","phone":"13700001111","province":"浙江省","city":"杭州市","area":"西湖区","street":"文三路100号","label":"公司"})"
    "\n";
const std::string kEmpty =
    R"({"contact":"","phone":"","province":"","city":"","area":"","street":"","label":"公司"})"
    "\n";

// With --codes, three code fields follow label. A field the table does not confirm keeps its text
// but gets an empty code, as the unknown district shows.
const std::string kLiSiWithCodes =
    R"({"contact":"李四","phone":"13912345678","province":"北京市","city":"","area":"朝阳区","street":"建国路88号","label":"公司",)"
    R"("provinceCode":"110000","cityCode":"","areaCode":"110105"})"
    "\n";
const std::string kUnknownDistrictWithCodes =
    R"({"contact":"","phone":"","province":"广东省","city":"深圳市","area":"新设区","street":"人民路1号","label":"公司",)"
    R"("provinceCode":"440000","cityCode":"440300","areaCode":""})"
    "\n";

// Outputs join in input order. With --lines, an empty line still gives a record, which is why
// kEmpty sits between the two, and CRLF endings are accepted. A bad line is reported by its
// 1-based number, skipped, and makes the status 1 while the other lines still print. Without a
// mode flag the whole input is one text, so only the first bad line is named and nothing is
// printed.
const ToolCase kCases[] = {
    {"whole_input_is_one_text", "", "收货人：李四\n手机号：13912345678\n地址：北京市朝阳区建国路88号\n",
     kLiSi, "", 0},
    {"empty_input_is_one_empty_text", "", "", kEmpty, "", 0},
    {"one_record_per_line_crlf_and_empty_lines", "--lines",
     "李四 13912345678 北京市朝阳区建国路88号\r\n\n王五，13700001111，浙江省 杭州市 西湖区 文三路100号",
     kLiSi + kEmpty + kWangWu, "", 0},
    {"json_string_lines_hold_line_breaks", "--jsonl",
     "\"收货人：李四\\n手机号：13912345678\\n地址：北京市朝阳区建国路88号\"\n"
     "\"王五，13700001111，浙江省 杭州市 西湖区 文三路100号\"\n",
     kLiSi + kWangWu, "", 0},
    {"json_lines_that_are_not_strings", "--jsonl",
     "42\n\"王五，13700001111，浙江省 杭州市 西湖区 文三路100号\"\n\"unterminated\n",
     kWangWu, "line 1: not a JSON string\nline 3: not a JSON string\n", 1},
    {"invalid_utf8_names_first_bad_line", "", "李四\n手机号\xE6\x89\n\xff", "",
     "line 2: not valid UTF-8\n", 1},
    {"invalid_utf8_line_skipped", "--lines",
     "\xC0\xAF\n王五，13700001111，浙江省 杭州市 西湖区 文三路100号\n", kWangWu,
     "line 1: not valid UTF-8\n", 1},
    {"codes_of_what_the_table_confirms", "--lines --codes",
     "李四 13912345678 北京市朝阳区建国路88号\n广东省深圳市新设区人民路1号\n", kLiSiWithCodes + kUnknownDistrictWithCodes,
     "", 0},
    {"codes_for_the_whole_input_as_one_text", "--codes", "李四 13912345678 北京市朝阳区建国路88号", kLiSiWithCodes, "", 0},
    {"invalid_utf8_in_json_line", "--jsonl", "\"\xED\xA0\x80\"\n", "", "line 1: not valid UTF-8\n", 1},
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// KIVO_TEST_TMP, when set, replaces the system temporary folder. Files from earlier runs with the
// same case name are overwritten, not removed first.
fs::path scratchDirectory() {
    const char* configured = std::getenv("KIVO_TEST_TMP");
    fs::path dir = configured ? fs::path(configured) : fs::temp_directory_path();
    dir /= "parse_address_tool";
    fs::create_directories(dir);
    return dir;
}

struct ToolRun {
    std::string out;
    std::string err;
    int status;
};

// The command goes through the shell. The paths are single-quoted, so they may hold spaces but no
// single quote. The arguments are left unquoted so that "--lines --codes" splits into two words.
ToolRun runTool(const std::string& name, const std::string& arguments, const std::string& input) {
    const fs::path base = scratchDirectory() / name;
    const fs::path in = base.string() + ".in", out = base.string() + ".out", err = base.string() + ".err";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = std::string("'") + KIVO_PARSE_ADDRESS_TOOL + "' " + arguments + " < '" +
                                in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit. A run ended by a signal gives -1,
    // which matches no expected status.
    return {readFile(out), readFile(err), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

class ParseAddressToolTest : public testing::TestWithParam<ToolCase> {};

TEST_P(ParseAddressToolTest, PrintsRecordsAndErrors) {
    const ToolCase& c = GetParam();
    const ToolRun run = runTool(c.name, c.arguments, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

// The name generator makes each failure show as Cases/ParseAddressToolTest.<case name>.
INSTANTIATE_TEST_SUITE_P(Cases, ParseAddressToolTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

TEST(ParseAddressToolUsageTest, HelpDescribesTheModes) {
    const ToolRun run = runTool("help", "--help", "");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--lines"), std::string::npos);
    EXPECT_NE(run.out.find("--jsonl"), std::string::npos);
    EXPECT_NE(run.out.find("--codes"), std::string::npos);
}

// An unknown flag gives status 2, apart from the status 1 of bad input lines. Nothing goes to
// standard output, and the flag is named on standard error.
TEST(ParseAddressToolUsageTest, UnknownArgumentIsAUsageError) {
    const ToolRun run = runTool("unknown", "--tsv", "张三");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--tsv"), std::string::npos);
}

}  // namespace
