#include "address/address_parser.h"

#include <array>
#include <cstdint>
#include <vector>

#include "address/address_cleanup.h"
#include "address/division_table.h"
#include "address/legacy_regions.h"
#include "address/phone_number.h"
#include "address/region_chain.h"
#include "address/unicode_text.h"

namespace kivo {

namespace {

namespace text = address_text;
using std::u32string_view;

// Substrings that mark a token as part of an address rather than a name.
constexpr std::array<u32string_view, 10> kRegionKeywords = {
    U"省", U"市", U"区", U"县", U"镇", U"村", U"路", U"号", U"自治区", U"街道",
};

// Words of chats and orders that are never the recipient.
constexpr std::array<u32string_view, 12> kNotNames = {
    U"谢谢", U"你好", U"您好", U"麻烦", U"尽快", U"发货", U"快递", U"备注", U"默认", U"地址", U"手机", U"姓名",
};

// Marks of "for": 唐娜明收, 李飞收货; standing alone they are dropped.
constexpr std::array<u32string_view, 2> kReceiptMarks = {U"收货", U"收"};

bool containsRegionKeyword(u32string_view token) {
    for (u32string_view keyword : kRegionKeywords) {
        if (token.find(keyword) != u32string_view::npos) return true;
    }
    return false;
}

u32string_view withoutReceiptMark(u32string_view token) {
    for (u32string_view mark : kReceiptMarks) {
        if (token.ends_with(mark) && token.size() - mark.size() >= 2) return token.substr(0, token.size() - mark.size());
    }
    return token;
}

bool isReceiptMark(u32string_view token) {
    return token == U"收" || token == U"收货" || token == U"收件";
}

// A 2-4 ideograph word that is no place: never a region word, never chat filler.
bool isRecipientName(u32string_view token) {
    if (!text::isTwoToFourIdeographs(token) || containsRegionKeyword(token)) return false;
    for (u32string_view word : kNotNames) {
        if (token == word) return false;
    }
    // Townships only count after their city, so their short forms (王五镇: 王五) may be names.
    const divisions::DivisionTable& table = divisions::divisionTable();
    for (const divisions::NameRef& ref : table.lookup(token)) {
        if (!ref.shortForm || table.at(ref.division).level != divisions::Level::township) return false;
    }
    return true;
}

// A stretch of the text between spaces, or the part of one before or after the regions.
struct Piece {
    u32string_view text;
    std::size_t token;        // index of the token it comes from
    bool afterRegions;        // stands after the regions
    bool gluedToRegions;      // the street right after the regions, in their token
};

// The recipient: one of the first two tokens before the address; else the last
// name after the address (…2单元 李飞), or the word right after the phone; else
// the first name anywhere. Returns pieces.size() when there is none.
std::size_t recipientPiece(const std::vector<Piece>& pieces, bool regionsFound, std::size_t tokenAfterPhone) {
    auto isName = [&](const Piece& p) { return !p.gluedToRegions && isRecipientName(withoutReceiptMark(p.text)); };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].afterRegions && pieces[i].token < 2 && isName(pieces[i])) return i;
    }
    if (regionsFound) {
        for (std::size_t i = pieces.size(); i-- > 0;) {
            if (pieces[i].afterRegions && isName(pieces[i])) return i;
        }
    } else {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].token == tokenAfterPhone && isName(pieces[i])) return i;
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (isName(pieces[i])) return i;
    }
    return pieces.size();
}

std::u32string joined(const std::vector<Piece>& pieces, std::size_t skip, bool afterRegions) {
    std::u32string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i == skip || pieces[i].afterRegions != afterRegions) continue;
        if (!out.empty()) out += U' ';
        out += pieces[i].text;
    }
    return out;
}

// The written rules, for what the table does not know: takes a name of that
// kind off the front of rest (trimmed), or leaves rest as it is.
std::string takeLegacyRegion(u32string_view& rest, legacy_regions::Kind kind) {
    const u32string_view subject = text::trimmed(rest);
    const std::size_t length = legacy_regions::nameLength(subject, kind);
    if (length == 0) return {};
    const std::size_t end = text::characterEnd(subject, length);
    rest = text::trimmed(subject.substr(end));
    return text::encodeUtf8(subject.substr(0, length));
}

}  // namespace

AddressEntry ParsedAddress::toEntry(const Uuid& id, std::string label) const {
    return AddressEntry{id, contact, phone, province, city, area, street, std::move(label)};
}

ParsedAddress parseAddress(std::string_view utf8) {
    std::u32string cleaned = address_cleanup::cleanedText(utf8);
    const address_phone::Taken phone = address_phone::takeMobileNumber(cleaned);

    // Tokens between spaces, joined again by single spaces; lone 收 marks dropped.
    std::u32string line;
    std::vector<std::pair<std::size_t, std::size_t>> tokens;
    std::size_t tokenAfterPhone = SIZE_MAX;
    for (std::size_t start = 0; start < cleaned.size();) {
        std::size_t end = cleaned.find(U' ', start);
        if (end == std::u32string::npos) end = cleaned.size();
        const u32string_view token = u32string_view(cleaned).substr(start, end - start);
        if (!phone.digits.empty() && tokenAfterPhone == SIZE_MAX && start > phone.at) tokenAfterPhone = tokens.size();
        if (!token.empty() && !isReceiptMark(token)) {
            if (!line.empty()) line += U' ';
            tokens.emplace_back(line.size(), line.size() + token.size());
            line += token;
        }
        start = end + 1;
    }

    const region_chain::Chain chain = region_chain::findChain(line);
    const u32string_view view(line);
    std::vector<Piece> pieces;
    pieces.reserve(tokens.size() + 1);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const auto [begin, end] = tokens[k];
        if (!chain.found() || end <= chain.begin) {
            pieces.push_back({view.substr(begin, end - begin), k, false, false});
        } else if (begin >= chain.end) {
            pieces.push_back({view.substr(begin, end - begin), k, true, false});
        } else {
            if (begin < chain.begin) pieces.push_back({view.substr(begin, chain.begin - begin), k, false, false});
            if (end > chain.end) pieces.push_back({view.substr(chain.end, end - chain.end), k, true, true});
        }
    }

    ParsedAddress parsed;
    const std::size_t name = recipientPiece(pieces, chain.found(), tokenAfterPhone);
    if (name < pieces.size()) parsed.contact = text::encodeUtf8(withoutReceiptMark(pieces[name].text));
    parsed.phone = text::encodeUtf8(phone.digits);

    // Regions: from the table, then the written rules for the levels it left open.
    std::u32string rest = joined(pieces, name, chain.found());
    u32string_view remainder(rest);
    using legacy_regions::Kind;
    if (chain.found()) {
        parsed.province = chain.names[0];
        parsed.city = chain.names[1];
        parsed.area = chain.names[2];
        parsed.provinceCode = chain.codes[0];
        parsed.cityCode = chain.codes[1];
        parsed.areaCode = chain.codes[2];
        const int deepest = chain.deepestSlot();
        if (deepest < 1) parsed.city = takeLegacyRegion(remainder, Kind::city);
        if (deepest < 2) parsed.area = takeLegacyRegion(remainder, Kind::area);
    } else {
        parsed.province = takeLegacyRegion(remainder, Kind::province);
        parsed.city = takeLegacyRegion(remainder, Kind::city);
        parsed.area = takeLegacyRegion(remainder, Kind::area);
    }

    // The street: what stood before the regions, then what follows them.
    std::u32string street = chain.found() ? joined(pieces, name, false) : std::u32string();
    const u32string_view after = text::trimmed(remainder);
    if (!street.empty() && !after.empty()) street += U' ';
    street += after;
    parsed.street = text::encodeUtf8(text::trimmed(street));
    return parsed;
}

}  // namespace kivo
