/*
 * Tests the page-script helpers on their own, with no web view: how `jsStringLiteral` escapes
 * text, the shop address payload JSON and the script built around it, the start of the paste
 * script, and how script outcomes become the messages shown for an address submission and for a
 * paste. Each test feeds fixed inputs and compares exact strings or parsed JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "browser/page_scripts.h"

using namespace kivo;

TEST(PageScripts, JsStringLiteralEscapesPerScalar) {
    // Quotes, backslashes, tab, CR, LF, U+2028, U+2029 and control bytes become escapes; DEL, '/'
    // and valid non-ASCII stay raw UTF-8; each byte of a malformed sequence becomes one U+FFFD.
    // The three-byte std::string keeps the embedded NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", R"("")"},
        {"张三 13812345678", R"("张三 13812345678")"},
        {"a\tb\nc\rd", R"("a\tb\nc\rd")"},
        {"say \"hi\" \\ 'ok'", R"("say \"hi\" \\ 'ok'")"},
        {"\u2028\u2029", R"("\u2028\u2029")"},
        {std::string("\x01\x1f\x00", 3), R"("\u0001\u001f\u0000")"},
        {"\x7f/\u00e9\U0001F600", "\"\x7f/\u00e9\U0001F600\""},
        {"\xff", "\"\uFFFD\""},  // a malformed byte cannot reach the page as itself
        {"\xC0\xA2", "\"\uFFFD\uFFFD\""},  // nor an overlong quote,
        {"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},  // a surrogate
        {"\xF4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},  // or a code point past U+10FFFF
    };
    // The input is streamed into the failure message, so a failing case names itself.
    for (const auto& [in, out] : cases) EXPECT_EQ(jsStringLiteral(in), out) << in;
}

TEST(PageScripts, AddressPayloadHasTheTwelveMembers) {
    // The contact's spaces and quotes and the street's newline and backslash must come through
    // unchanged.
    const AddressEntry entry{Uuid::random(), " 张\"三\" ", "138", "广东省", "深圳市", "南山区", "科技园\n1号\\", "公司"};
    const auto payload = nlohmann::json::parse(shopAddressPayload(entry));
    // Exactly twelve members: id and the three region codes empty, isDefault 1, the rest taken
    // from the entry.
    const nlohmann::json expected = {
        {"id", ""}, {"isDefault", 1}, {"contact", " 张\"三\" "}, {"phone", "138"},
        {"province", "广东省"}, {"provinceCode", ""}, {"city", "深圳市"}, {"cityCode", ""},
        {"area", "南山区"}, {"areaCode", ""}, {"street", "科技园\n1号\\"}, {"addressLabel", "公司"},
    };
    EXPECT_EQ(payload, expected);
    AddressEntry broken = entry;
    // A truncated UTF-8 sequence gives "{}" as the whole payload.
    broken.street = "\xe5\xbc";
    EXPECT_EQ(shopAddressPayload(broken), "{}");

    const auto script = shopAddressScript(entry);
    // The script carries exactly the payload text inside JSON.stringify, and its placeholder
    // marker is gone.
    EXPECT_NE(script.find("body: JSON.stringify(" + shopAddressPayload(entry) + ")"), std::string::npos);
    EXPECT_EQ(script.find("/*ADDRESS_JSON*/"), std::string::npos);
}

TEST(PageScripts, PasteScriptCarriesTheTextAsALiteral) {
    const auto script = pasteIntoPageScript("a\"b");
    // rfind at position 0 is a starts-with check; the value appears as a JS string literal with
    // its quote escaped.
    EXPECT_EQ(script.rfind("(function(){\n  try {\n    var value = \"a\\\"b\";", 0), 0u);
}

TEST(PageScripts, OutcomesBecomeOneMessage) {
    struct Case {
        ScriptOutcome outcome;
        std::string address, paste;
    };
    // OK, NOT_LOGIN and NO_INPUT get their own wording only for the kind of call they belong to;
    // any other text, including near misses in case or spacing, passes through unchanged; a
    // settled result with no value and a failure each get their own fixed message.
    const std::vector<Case> cases = {
        {ScriptSettled{"OK"}, "已添加收货地址并设为默认", "已粘贴到输入框，等它自动识别下方字段"},
        {ScriptSettled{"NOT_LOGIN"}, "当前身份未登录，请先在页面里登录后再试", "NOT_LOGIN"},
        {ScriptSettled{"NO_INPUT"}, "NO_INPUT", "当前页面没找到地址输入框，请先进到添加地址页再点"},
        {ScriptSettled{"ok"}, "ok", "ok"},
        {ScriptSettled{"OK "}, "OK ", "OK "},
        {ScriptSettled{"FAIL:地址已存在"}, "FAIL:地址已存在", "FAIL:地址已存在"},
        {ScriptSettled{"ERR:TypeError: Load failed"}, "ERR:TypeError: Load failed", "ERR:TypeError: Load failed"},
        {ScriptSettled{""}, "", ""},
        {ScriptSettled{std::nullopt}, "未知结果", "未知结果"},
        {ScriptFailed{"请求超时"}, "调用失败：请求超时", "粘贴失败：请求超时"},
        {ScriptFailed{"SyntaxError"}, "调用失败：SyntaxError", "粘贴失败：SyntaxError"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addressResultMessage(c.outcome), c.address);
        EXPECT_EQ(pasteResultMessage(c.outcome), c.paste);
    }
}
