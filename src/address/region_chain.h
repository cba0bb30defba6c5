#pragma once
// Finds the regions of an address text against the national division table:
// the written chain province -> prefecture -> county that agrees with the
// table, read from official names and the short forms people write.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivo::region_chain {

// Slots of an address: 0 province, 1 city (prefecture), 2 area (county).
inline constexpr std::size_t kSlots = 3;

struct Chain {
    std::size_t begin = 0;  // where the written regions start in the text
    std::size_t end = 0;    // where they end, a repeat of them included
    std::array<std::string, kSlots> names;  // official names, or as written when the table cannot decide
    std::array<std::string, kSlots> codes;  // division codes of the names the table confirms
    std::array<bool, kSlots> written{};     // slots the text itself named
    bool found() const { return end > begin; }
    // The lowest slot named or filled from the table; -1 when none.
    int deepestSlot() const;
};

// The best chain in the text, whose tokens are separated by single spaces; an
// empty chain when the table recognises none. Rules:
// - levels follow each other downwards, a level may be skipped, and each lower
//   one lies under the one before it in the table;
// - a short form never stands before a street word (中山路, 长安街, 南京西路),
//   and a short form alone counts only when it names one division and starts a token;
// - an official name alone counts only at the start of a token and with three or
//   more characters (赵县 needs its prefecture or province next to it);
// - the chain with the most levels wins, the earliest on a tie;
// - a level the text leaves out is filled when the table allows only one.
Chain findChain(std::u32string_view text);

}  // namespace kivo::region_chain
