#include "address/address_cleanup.h"

#include <array>

#include "address/unicode_text.h"

namespace kivo::address_cleanup {

namespace {

constexpr std::array<char32_t, 4> kSeparators = {U'\n', U'\r', U'，', U','};

// Longest first, so that 详细地址 goes whole rather than leaving 详细 behind.
constexpr std::array<std::u32string_view, 15> kLabels = {
    U"收货地址", U"详细地址", U"所在地区", U"手机号码", U"联系电话", U"联系方式", U"电话号码",
    U"收件人",   U"收货人",   U"联系人",   U"手机号",   U"姓名",     U"电话",     U"地址", U"手机",
};

bool endsLabel(char32_t c) { return c == U'：' || c == U':' || c == U' '; }

}  // namespace

std::u32string cleanedText(std::string_view utf8) {
    std::u32string text = address_text::decodeUtf8(utf8);
    if (!text.empty() && text.front() == U'\uFEFF') text.erase(0, 1);
    for (char32_t& c : text) {
        for (char32_t separator : kSeparators) {
            if (c == separator) c = U' ';
        }
    }
    // One pass: at each place the longest label with its colon or space becomes one space.
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t taken = 0;
        for (std::u32string_view label : kLabels) {
            const std::size_t end = i + label.size();
            if (end < text.size() && endsLabel(text[end]) && std::u32string_view(text).substr(i, label.size()) == label) {
                taken = label.size() + 1;
                break;
            }
        }
        if (taken > 0) {
            out += U' ';
            i += taken;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace kivo::address_cleanup
