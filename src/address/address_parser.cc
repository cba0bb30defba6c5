#include "address/address_parser.h"

#include <array>
#include <vector>

#include "address/address_patterns.h"
#include "address/unicode_text.h"

namespace kivo {

namespace {

using icu::UnicodeString;
namespace text = address_text;

// Line breaks and commas part the fields of a copied address; each becomes a space.
constexpr std::array<const char16_t*, 4> kSeparators = {u"\n", u"\r", u"，", u","};

// Field labels of copied orders, removed wherever they occur. 联系人 and 手机号
// only come with the full-width colon; a label word without a colon stays.
constexpr std::array<const char16_t*, 10> kFieldLabels = {
    u"收货人：", u"收货人:", u"姓名：", u"姓名:", u"联系人：",
    u"电话：",   u"电话:",   u"手机号：", u"地址：", u"地址:",
};

// Substrings that mark a token as part of an address rather than a name.
constexpr std::array<const char16_t*, 10> kRegionKeywords = {
    u"省", u"市", u"区", u"县", u"镇", u"村", u"路", u"号", u"自治区", u"街道",
};

constexpr const char* kDefaultLabel = "公司";

void replaceEach(UnicodeString& subject, const UnicodeString& target) {
    static const UnicodeString space(u' ');
    subject.findAndReplace(target, space);
}

UnicodeString normalised(std::string_view utf8) {
    UnicodeString subject = UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    for (const char16_t* separator : kSeparators) replaceEach(subject, UnicodeString(separator));
    for (const char16_t* label : kFieldLabels) replaceEach(subject, UnicodeString(label));
    return subject;
}

// Takes the first mobile number out of the text: every copy of it becomes a space.
UnicodeString extractPhone(UnicodeString& subject) {
    icu::RegexMatcher* matcher = address_patterns::matcherOn(address_patterns::Pattern::mobile, subject);
    if (matcher == nullptr || !matcher->find()) return {};
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString phone = matcher->group(status);
    if (U_FAILURE(status)) return {};
    replaceEach(subject, phone);
    return phone;
}

std::string toUtf8(const UnicodeString& value) {
    std::string out;
    value.toUTF8String(out);
    return out;
}

}  // namespace

bool AddressParser::containsRegionKeyword(const UnicodeString& text) {
    for (const char16_t* keyword : kRegionKeywords) {
        if (text.indexOf(UnicodeString(keyword)) >= 0) return true;
    }
    return false;
}

std::optional<AddressParser::RegionMatch> AddressParser::matchRegion(const UnicodeString& in,
                                                                     RegionKind kind) {
    const UnicodeString subject = text::trimmed(in);
    const auto pattern = kind == RegionKind::province ? address_patterns::Pattern::province
                         : kind == RegionKind::city   ? address_patterns::Pattern::city
                                                      : address_patterns::Pattern::area;
    icu::RegexMatcher* matcher = address_patterns::matcherOn(pattern, subject);
    if (matcher == nullptr || !matcher->find()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString found = matcher->group(status);
    if (U_FAILURE(status)) return std::nullopt;
    // Counted in whole characters, so a mark clinging to the region's last
    // ideograph leaves together with it.
    UnicodeString remaining = text::trimmed(text::dropGraphemes(subject, text::graphemeCount(found)));
    return RegionMatch{std::move(found), std::move(remaining)};
}

AddressEntry AddressParser::parse(std::string_view utf8) {
    UnicodeString subject = normalised(utf8);
    const UnicodeString phone = extractPhone(subject);

    // The recipient is a 2-4 ideograph token without region keywords: preferably
    // one of the first two tokens, else the first such token anywhere.
    const std::vector<UnicodeString> tokens = text::splitAtSpaces(subject);
    auto isName = [](const UnicodeString& token) {
        return text::isTwoToFourIdeographs(token) && !containsRegionKeyword(token);
    };
    std::size_t namePosition = tokens.size();
    for (std::size_t i = 0; i < tokens.size() && i < 2; ++i) {
        if (isName(tokens[i])) {
            namePosition = i;
            break;
        }
    }
    if (namePosition == tokens.size()) {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (isName(tokens[i])) {
                namePosition = i;
                break;
            }
        }
    }
    UnicodeString contact;
    std::vector<UnicodeString> rest;
    rest.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i == namePosition) contact = tokens[i];
        else rest.push_back(tokens[i]);
    }

    // Regions peel off the front in order; one not found leaves the text as it was.
    UnicodeString remainder = text::joinWithSpaces(rest);
    auto takeRegion = [&remainder](RegionKind kind) -> UnicodeString {
        std::optional<RegionMatch> match = matchRegion(remainder, kind);
        if (!match) return {};
        remainder = std::move(match->remaining);
        return std::move(match->text);
    };
    const UnicodeString province = takeRegion(RegionKind::province);
    const UnicodeString city = takeRegion(RegionKind::city);
    const UnicodeString area = takeRegion(RegionKind::area);

    AddressEntry entry;
    entry.id = Uuid::random();
    entry.contact = toUtf8(contact);
    entry.phone = toUtf8(phone);
    entry.province = toUtf8(province);
    entry.city = toUtf8(city);
    entry.area = toUtf8(area);
    entry.street = toUtf8(text::trimmed(remainder));
    entry.label = kDefaultLabel;
    return entry;
}

}  // namespace kivo
