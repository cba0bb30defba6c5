#include "address/division_table.h"

#include <algorithm>

#include "address/unicode_text.h"

namespace kivo::divisions {

// The table file's text, embedded by the build (see CMakeLists.txt).
extern const char* const kDivisionTableText;

namespace {

constexpr char32_t kFirstIdeograph = 0x4E00;
constexpr char32_t kIdeographSpan = 0xA000 - 0x4E00;

Level levelOf(char letter) {
    switch (letter) {
        case 'P': return Level::province;
        case 'C': return Level::prefecture;
        case 'T': return Level::township;
        default: return Level::county;
    }
}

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

DivisionTable::DivisionTable(std::string_view text) {
    std::vector<std::pair<std::u32string, NameRef>> names;
    std::int32_t lastAt[3] = {-1, -1, -1};  // latest province, prefecture, county line
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> parts = fields(line);
        if (parts.size() < 3) continue;

        Division division{std::string(parts[1]), std::string(parts[2]), {}, levelOf(parts[0][0]), -1};
        // Counties hang under the latest prefecture; townships too (their city has no counties).
        const int depth = division.level == Level::township ? 2 : static_cast<int>(division.level);
        if (depth > 0) division.parent = lastAt[depth - 1];
        const auto index = static_cast<std::int32_t>(divisions_.size());
        if (depth < 3) lastAt[depth] = index;
        for (int deeper = depth + 1; deeper < 3; ++deeper) lastAt[deeper] = -1;

        names.emplace_back(address_text::decodeUtf8(division.name), NameRef{index, false});
        for (std::size_t i = 3; i < parts.size(); ++i) {
            division.shortForms.emplace_back(parts[i]);
            names.emplace_back(address_text::decodeUtf8(parts[i]), NameRef{index, true});
        }
        divisions_.push_back(std::move(division));
    }
    build(names);
}

// A trie over code points with sorted children, built from the sorted names in
// one pass; the root's children are also indexed directly by ideograph.
void DivisionTable::build(std::vector<std::pair<std::u32string, NameRef>>& names) {
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.division < b.second.division;
    });
    nodes_.reserve(names.size() * 3);
    nodes_.push_back({0, 0, 0, 0});

    struct Pending {
        std::uint32_t node;
        std::size_t lo, hi, depth;
    };
    std::vector<Pending> stack{{0, 0, names.size(), 0}};
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        std::size_t i = p.lo;
        const auto firstRef = static_cast<std::uint32_t>(refs_.size());
        for (; i < p.hi && names[i].first.size() == p.depth; ++i) refs_.push_back(names[i].second);
        nodes_[p.node].firstRef = firstRef;
        nodes_[p.node].refCount = static_cast<std::uint32_t>(refs_.size()) - firstRef;

        // Children: one per distinct next code point, stored contiguously.
        std::vector<Pending> children;
        while (i < p.hi) {
            const char32_t c = names[i].first[p.depth];
            std::size_t j = i;
            while (j < p.hi && names[j].first[p.depth] == c) ++j;
            const auto child = static_cast<std::uint32_t>(nodes_.size());
            nodes_.push_back({0, 0, 0, 0});
            childChars_.push_back(c);
            childNodes_.push_back(child);
            children.push_back({child, i, j, p.depth + 1});
            i = j;
        }
        nodes_[p.node].firstChild = static_cast<std::uint32_t>(childChars_.size() - children.size());
        nodes_[p.node].childCount = static_cast<std::uint32_t>(children.size());
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }

    rootIndex_.assign(kIdeographSpan, 0);
    const TrieNode& root = nodes_[0];
    for (std::uint32_t k = 0; k < root.childCount; ++k) {
        const char32_t c = childChars_[root.firstChild + k];
        if (c >= kFirstIdeograph && c - kFirstIdeograph < kIdeographSpan)
            rootIndex_[c - kFirstIdeograph] = childNodes_[root.firstChild + k];
    }
}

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
    if (name.empty()) return {};
    const TrieNode& here = nodes_[node];
    return {refs_.data() + here.firstRef, here.refCount};
}

bool DivisionTable::isAbove(std::int32_t ancestor, std::int32_t division) const {
    for (std::int32_t up = at(division).parent; up >= 0; up = at(up).parent) {
        if (up == ancestor) return true;
    }
    return false;
}

bool DivisionTable::isMunicipality(std::int32_t province) const {
    const auto next = static_cast<std::size_t>(province) + 1;
    return next < divisions_.size() && divisions_[next].parent == province &&
           divisions_[next].level == Level::prefecture && divisions_[next].name == at(province).name;
}

const DivisionTable& divisionTable() {
    static const DivisionTable table(kDivisionTableText);
    return table;
}

std::string_view embeddedTableText() { return kDivisionTableText; }

}  // namespace kivo::divisions
