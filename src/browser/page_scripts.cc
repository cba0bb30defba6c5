#include "browser/page_scripts.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "browser/embedded_scripts.h"
#include "model/text.h"

namespace kivo {

namespace {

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
    return scriptWith(embedded::shopAddressScript, "/*ADDRESS_JSON*/", shopAddressPayload(entry));
}

std::string addressResultMessage(const ScriptOutcome& outcome) {
    return resultMessage(outcome, "调用失败：",
                         {{"OK", "已添加收货地址并设为默认"}, {"NOT_LOGIN", "当前身份未登录，请先在页面里登录后再试"}});
}

std::string scriptWith(std::string_view script, std::string_view marker, std::string_view source) {
    const auto at = script.find(marker);
    return std::string(script.substr(0, at)).append(source).append(script.substr(at + marker.size()));
}

std::string jsStringLiteral(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t len = decodeUtf8At(text, i, c);
        if (len == 0) {  // a byte that is not UTF-8 cannot reach the page as itself
            out += "\uFFFD";
            ++i;
            continue;
        }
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
                    out += text.substr(i, len);
                }
        }
        i += len;
    }
    out += "\"";
    return out;
}

std::string pasteIntoPageScript(std::string_view text) {
    return scriptWith(embedded::pasteIntoPageScript, "/*TEXT_LITERAL*/", jsStringLiteral(text));
}

std::string pasteResultMessage(const ScriptOutcome& outcome) {
    return resultMessage(outcome, "粘贴失败：",
                         {{"OK", "已粘贴到输入框，等它自动识别下方字段"},
                          {"NO_INPUT", "当前页面没找到地址输入框，请先进到添加地址页再点"}});
}

}  // namespace kivo
