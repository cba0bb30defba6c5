#pragma once
// The national division table (provinces, prefectures, counties, and the
// townships of the prefecture-level cities without counties), embedded at build
// time from data/divisions/divisions.txt and built once, at first use.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::divisions {

enum class Level : std::uint8_t { province, prefecture, county, township };

struct Division {
    std::string code;  // "440000", "440300", "440305"; townships have nine digits
    std::string name;  // official full name, UTF-8
    std::vector<std::string> shortForms;  // as people write it: 广东, 深圳, 南山
    Level level;
    std::int32_t parent;  // index of the division above, -1 for a province

    // A township stands in the county slot of the address.
    bool inCountySlot() const { return level == Level::county || level == Level::township; }
};

// One way a written name reads: a division, by its official name or a short form.
struct NameRef {
    std::int32_t division;
    bool shortForm;
};

class DivisionTable {
public:
    explicit DivisionTable(std::string_view text);

    const std::vector<Division>& divisions() const { return divisions_; }
    const Division& at(std::int32_t index) const { return divisions_[static_cast<std::size_t>(index)]; }

    // Every division the whole of name reads as (official name or short form).
    std::span<const NameRef> lookup(std::u32string_view name) const;

    // Calls found(length, refs) for each name the text starts with, shortest first.
    template <typename Found>
    void forEachNameAt(std::u32string_view text, Found&& found) const;

    // True when ancestor lies above division on its line up to the province.
    bool isAbove(std::int32_t ancestor, std::int32_t division) const;
    // A municipality: a province whose prefecture lines carry its own name.
    bool isMunicipality(std::int32_t province) const;

private:
    struct TrieNode {
        std::uint32_t firstChild;
        std::uint32_t childCount;
        std::uint32_t firstRef;  // into refs_; refCount 0 when no name ends here
        std::uint32_t refCount;
    };
    struct Name {
        std::size_t offset;  // into the build's code point buffer
        std::size_t length;
        NameRef ref;
    };
    std::uint32_t childOf(std::uint32_t node, char32_t c) const;
    void build(const std::u32string& buffer, std::vector<Name>& names);

    std::vector<Division> divisions_;
    std::vector<TrieNode> nodes_;  // nodes_[0] is the root
    std::vector<char32_t> childChars_;  // sorted per node
    std::vector<std::uint32_t> childNodes_;
    std::vector<NameRef> refs_;
    std::vector<std::uint32_t> rootIndex_;  // root child per ideograph U+4E00..U+9FFF
};

// The embedded table, built on first use (thread-safe static).
const DivisionTable& divisionTable();
// The text it is built from, as embedded.
std::string_view embeddedTableText();

template <typename Found>
void DivisionTable::forEachNameAt(std::u32string_view text, Found&& found) const {
    std::uint32_t node = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        node = childOf(node, text[i]);
        if (node == 0) return;
        const TrieNode& here = nodes_[node];
        if (here.refCount > 0) found(i + 1, std::span<const NameRef>(refs_.data() + here.firstRef, here.refCount));
    }
}

}  // namespace kivo::divisions
