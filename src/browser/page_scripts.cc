#include "browser/page_scripts.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "browser/embedded_scripts.h"

namespace kivo {

namespace {

// Splits an embedded script at its marker: the text before and the text after.
std::pair<std::string_view, std::string_view> aroundMarker(std::string_view script, std::string_view marker) {
    const auto at = script.find(marker);
    return {script.substr(0, at), script.substr(at + marker.size())};
}

// Maps an outcome: engine errors get the prefix, known codes their fixed message,
// any other string shows as it is.
std::string resultMessage(const ScriptOutcome& outcome, const char* failurePrefix,
                          std::initializer_list<std::pair<const char*, const char*>> known) {
    if (const auto* failed = std::get_if<ScriptFailed>(&outcome)) return failurePrefix + failed->description;
    const auto& text = std::get<ScriptSettled>(outcome).text;
    if (!text) return "未知结果";
    for (const auto& [code, message] : known)
        if (*text == code) return message;
    return *text;
}

// Decodes one code point of UTF-8 at i; a malformed byte reads as U+FFFD.
char32_t nextScalar(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? b0 : (b0 & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += n;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string shopAddressPayload(const AddressEntry& entry) {
    nlohmann::ordered_json payload = {
        {"id", ""},
        {"isDefault", 1},
        {"contact", entry.contact},
        {"phone", entry.phone},
        {"province", entry.province},
        {"provinceCode", ""},
        {"city", entry.city},
        {"cityCode", ""},
        {"area", entry.area},
        {"areaCode", ""},
        {"street", entry.street},
        {"addressLabel", entry.label},
    };
    try {
        return payload.dump();  // throws on text that is not UTF-8
    } catch (const nlohmann::json::exception&) {
        return "{}";
    }
}

std::string shopAddressScript(const AddressEntry& entry) {
    const auto [opening, closing] = aroundMarker(embedded::shopAddressScript, "/*ADDRESS_JSON*/");
    return std::string(opening) + shopAddressPayload(entry) + std::string(closing);
}

std::string addressResultMessage(const ScriptOutcome& outcome) {
    return resultMessage(outcome, "调用失败：",
                         {{"OK", "已添加收货地址并设为默认"}, {"NOT_LOGIN", "当前身份未登录，请先在页面里登录后再试"}});
}

std::string jsStringLiteral(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextScalar(text, i);
        switch (c) {
            case U'\t': out += "\\t"; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case 0x2028: out += "\\u2028"; break;
            case 0x2029: out += "\\u2029"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    appendUtf8(out, c);
                }
        }
    }
    out += "\"";
    return out;
}

std::string pasteIntoPageScript(std::string_view text) {
    const auto [opening, closing] = aroundMarker(embedded::pasteIntoPageScript, "/*TEXT_LITERAL*/");
    return std::string(opening) + jsStringLiteral(text) + std::string(closing);
}

std::string pasteResultMessage(const ScriptOutcome& outcome) {
    return resultMessage(outcome, "粘贴失败：",
                         {{"OK", "已粘贴到输入框，等它自动识别下方字段"},
                          {"NO_INPUT", "当前页面没找到地址输入框，请先进到添加地址页再点"}});
}

}  // namespace kivo
