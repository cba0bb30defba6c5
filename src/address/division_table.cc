/*
 * Parses the embedded division text into a flat list of divisions with parent links, and builds a
 * trie of every official name and short form. Name lookups then walk that trie. Each line is split
 * on spaces: a level letter, a code, the official name and any short forms. A parent is the latest
 * line of the level above in file order, so each division must come after its parent and before
 * that parent's next sibling. build runs once at the end of the constructor, and every later call
 * only reads the arrays it fills.
 */
#include "address/division_table.h"

#include <algorithm>


namespace kivo::divisions {

// The table file's text, embedded by the build (see CMakeLists.txt).
extern const char* const kDivisionTableText;

namespace {

// Root children from U+4E00 to U+9FFF (20992 code points) get a direct slot in rootIndex_; a name
// whose first code point lies outside this span cannot be reached from the root.
constexpr char32_t kFirstIdeograph = 0x4E00;
constexpr char32_t kIdeographSpan = 0xA000 - 0x4E00;

// Only the first character of the first field counts, and any letter other than P, C or T reads as
// a county.
Level levelOf(char letter) {
    switch (letter) {
        case 'P': return Level::province;
        case 'C': return Level::prefecture;
        case 'T': return Level::township;
        default: return Level::county;
    }
}

// Splits on single spaces and drops empty pieces, so runs of spaces and leading or trailing spaces
// give no empty fields; tabs are not separators.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

namespace {

// The table file is valid UTF-8 (the generator writes it); a stray byte reads as U+FFFD.
void appendDecoded(std::string_view utf8, std::u32string& out) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte alone: below 0x80 one byte, 0xC0 and up two, 0xE0
        // and up three, 0xF0 and up four; a continuation byte (0x80 to 0xBF) as lead gives 0.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A bad lead or a sequence cut off by the end emits U+FFFD and resumes at the very next
        // byte.
        if (length == 0 || i + length > utf8.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The lead keeps its low 5, 4 or 3 bits for lengths 2 to 4, and each following byte adds
        // six bits: 广 is E5 B9 BF, giving 0x05, then 0x179, then 0x5E7F.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += length;
    }
}

}  // namespace

DivisionTable::DivisionTable(std::string_view text) {
    // Every name's code points in one buffer; names index into it.
    std::u32string buffer;
    buffer.reserve(text.size() / 2);
    std::vector<Name> names;
    // Names are kept as offset and length into the shared buffer, because the buffer may
    // reallocate as it grows.
    auto addName = [&](std::string_view utf8, NameRef ref) {
        const std::size_t offset = buffer.size();
        appendDecoded(utf8, buffer);
        names.push_back({offset, buffer.size() - offset, ref});
    };

    // A shallower line resets the deeper slots to -1, so a county placed right after a province
    // line, with no prefecture between, gets parent -1.
    std::int32_t lastAt[3] = {-1, -1, -1};  // latest province, prefecture, county line
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines, lines starting with # and lines with fewer than three fields are skipped
        // and get no index.
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> parts = fields(line);
        if (parts.size() < 3) continue;

        Division division{std::string(parts[1]), std::string(parts[2]), {}, levelOf(parts[0][0]), -1};
        // Counties hang under the latest prefecture; townships too (their city has no counties).
        const int depth = division.level == Level::township ? 2 : static_cast<int>(division.level);
        // A township uses depth 2 and so hangs under the latest prefecture, the same as a county.
        if (depth > 0) division.parent = lastAt[depth - 1];
        // A division's index is its position in divisions_, taken before the push at the end of
        // this iteration.
        const auto index = static_cast<std::int32_t>(divisions_.size());
        if (depth < 3) lastAt[depth] = index;
        for (int deeper = depth + 1; deeper < 3; ++deeper) lastAt[deeper] = -1;

        addName(parts[2], NameRef{index, false});
        division.shortForms.reserve(parts.size() - 3);
        // Each short form is stored on the division and also added to the trie, flagged as a short
        // form.
        for (std::size_t i = 3; i < parts.size(); ++i) {
            division.shortForms.emplace_back(parts[i]);
            addName(parts[i], NameRef{index, true});
        }
        divisions_.push_back(std::move(division));
    }
    build(buffer, names);
}

// A trie over code points with sorted children, built breadth first from the
// sorted names; the root's children are also indexed directly by ideograph.
void DivisionTable::build(const std::u32string& buffer, std::vector<Name>& names) {
    auto view = [&](const Name& n) { return std::u32string_view(buffer).substr(n.offset, n.length); };
    // Sorting by code points puts each name before its extensions and keeps names that share a
    // prefix together. Ties go by division index, so the refs of one name stay in index order.
    std::sort(names.begin(), names.end(), [&](const Name& a, const Name& b) {
        const std::u32string_view x = view(a), y = view(b);
        return x != y ? x < y : a.ref.division < b.ref.division;
    });
    nodes_.reserve(names.size() * 3);
    childChars_.reserve(names.size() * 3);
    childNodes_.reserve(names.size() * 3);
    refs_.reserve(names.size());
    nodes_.push_back({0, 0, 0, 0});

    // Nodes in breadth-first order, so each node's children are contiguous.
    struct Range {
        std::size_t lo, hi, depth;
    };
    // ranges[n] is the slice of sorted names under node n, the names sharing its first depth code
    // points.
    std::vector<Range> ranges{{0, names.size(), 0}};
    ranges.reserve(names.size() * 3);
    // Node numbers follow the order ranges are pushed, so this loop visits nodes breadth first
    // while it appends new ones.
    for (std::uint32_t node = 0; node < ranges.size(); ++node) {
        const Range r = ranges[node];
        std::size_t i = r.lo;
        TrieNode& here = nodes_[node];
        here.firstRef = static_cast<std::uint32_t>(refs_.size());
        // Names exactly depth long end at this node, and sorting placed them at the front of the
        // range.
        for (; i < r.hi && names[i].length == r.depth; ++i) refs_.push_back(names[i].ref);
        here.refCount = static_cast<std::uint32_t>(refs_.size()) - here.firstRef;
        here.firstChild = static_cast<std::uint32_t>(childChars_.size());
        // Each run of names with the same next code point becomes one child. For 广东, 广东省 and 广州,
        // node 广 gets children 东 (two names) and 州, pushed in sorted order for lower_bound.
        while (i < r.hi) {
            const char32_t c = buffer[names[i].offset + r.depth];
            std::size_t j = i;
            while (j < r.hi && buffer[names[j].offset + r.depth] == c) ++j;
            childChars_.push_back(c);
            childNodes_.push_back(static_cast<std::uint32_t>(ranges.size()));
            ranges.push_back({i, j, r.depth + 1});
            i = j;
        }
        nodes_[node].childCount = static_cast<std::uint32_t>(childChars_.size()) - nodes_[node].firstChild;
        // Adds empty nodes for the children just queued, so their indices exist when the loop
        // reaches them.
        nodes_.resize(ranges.size(), TrieNode{0, 0, 0, 0});
    }

    // A slot value of 0 means no child, since the root is never anyone's child.
    rootIndex_.assign(kIdeographSpan, 0);
    const TrieNode& root = nodes_[0];
    for (std::uint32_t k = 0; k < root.childCount; ++k) {
        const char32_t c = childChars_[root.firstChild + k];
        if (c >= kFirstIdeograph && c - kFirstIdeograph < kIdeographSpan)
            rootIndex_[c - kFirstIdeograph] = childNodes_[root.firstChild + k];
    }
}

// Returns 0 when there is no such child; at the root this is a direct array index, deeper down a
// binary search.
std::uint32_t DivisionTable::childOf(std::uint32_t node, char32_t c) const {
    if (node == 0) {
        return c >= kFirstIdeograph && c - kFirstIdeograph < kIdeographSpan ? rootIndex_[c - kFirstIdeograph] : 0;
    }
    const TrieNode& here = nodes_[node];
    const char32_t* first = childChars_.data() + here.firstChild;
    const char32_t* last = first + here.childCount;
    const char32_t* found = std::lower_bound(first, last, c);
    return found != last && *found == c ? childNodes_[static_cast<std::size_t>(found - childChars_.data())] : 0;
}

std::span<const NameRef> DivisionTable::lookup(std::u32string_view name) const {
    std::uint32_t node = 0;
    for (char32_t c : name) {
        node = childOf(node, c);
        if (node == 0) return {};
    }
    // An empty name would stop at the root, so it is answered with no refs.
    if (name.empty()) return {};
    const TrieNode& here = nodes_[node];
    return {refs_.data() + here.firstRef, here.refCount};
}

// The walk starts at the division's parent, so a division is not above itself; it ends false at a
// province's -1.
bool DivisionTable::isAbove(std::int32_t ancestor, std::int32_t division) const {
    for (std::int32_t up = at(division).parent; up >= 0; up = at(up).parent) {
        if (up == ancestor) return true;
    }
    return false;
}

bool DivisionTable::isMunicipality(std::int32_t province) const {
    // Only the line directly after the province is checked: a prefecture under it with the same
    // official name.
    const auto next = static_cast<std::size_t>(province) + 1;
    return next < divisions_.size() && divisions_[next].parent == province &&
           divisions_[next].level == Level::prefecture && divisions_[next].name == at(province).name;
}

// The function-local static is built on the first call and initialized only once, even when
// several threads make that first call.
const DivisionTable& divisionTable() {
    static const DivisionTable table(kDivisionTableText);
    return table;
}

std::string_view embeddedTableText() { return kDivisionTableText; }

}  // namespace kivo::divisions
