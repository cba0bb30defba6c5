#include "address/region_chain.h"

#include <algorithm>
#include <set>
#include <vector>

#include "address/division_table.h"
#include "address/unicode_text.h"

namespace kivo::region_chain {

namespace {

using divisions::Division;
using divisions::DivisionTable;
using divisions::Level;
using divisions::NameRef;

// One written name read as one division.
struct Step {
    std::size_t begin;
    std::size_t end;
    std::int32_t division;
    bool shortForm;
};
using Path = std::vector<Step>;

std::size_t slotOf(Level level) {
    return level == Level::province ? 0 : level == Level::prefecture ? 1 : 2;
}

bool isTokenStart(std::u32string_view text, std::size_t i) { return i == 0 || text[i - 1] == U' '; }

// Words that continue a place name into a street or a building: after them the
// name is part of the street (中山路, 长安街, 朝阳门, 南京西路, 深圳大学).
bool streetFollows(std::u32string_view text, std::size_t i) {
    if (i >= text.size()) return false;
    static constexpr std::u32string_view kSingle = U"路街道巷弄号桥门";
    static constexpr std::u32string_view kPairs[] = {U"大道", U"大街", U"胡同", U"公园", U"广场", U"大厦",
                                                     U"花园", U"小区", U"大学", U"学院", U"中学", U"小学",
                                                     U"医院", U"公司", U"机场", U"车站"};
    const std::u32string_view rest = text.substr(i);
    if (kSingle.find(rest.front()) != std::u32string_view::npos) return true;
    for (std::u32string_view pair : kPairs) {
        if (rest.starts_with(pair)) return true;
    }
    static constexpr std::u32string_view kDirections = U"东西南北中";
    return rest.size() >= 2 && kDirections.find(rest[0]) != std::u32string_view::npos &&
           (rest[1] == U'路' || rest[1] == U'街' || rest[1] == U'大');
}

// A short form standing alone needs more room from a street word (金沙江路).
bool streetNear(std::u32string_view text, std::size_t i) {
    static constexpr std::u32string_view kStreet = U"路街道巷弄";
    return streetFollows(text, i) ||
           (i + 1 < text.size() && kStreet.find(text[i + 1]) != std::u32string_view::npos);
}

std::size_t skipSpaces(std::u32string_view text, std::size_t i) {
    while (i < text.size() && address_text::isTrimmableSpace(text[i])) ++i;
    return i;
}

class Finder {
public:
    explicit Finder(std::u32string_view text) : table_(divisions::divisionTable()), text_(text) {}

    // Every path of names starting at i, each prefix of a path included.
    std::vector<Path> pathsAt(std::size_t i) const {
        std::vector<Path> paths;
        Path path;
        extend(i, path, paths);
        return paths;
    }

    const DivisionTable& table() const { return table_; }
    std::u32string_view text() const { return text_; }

private:
    struct Candidate {
        std::size_t length;
        NameRef ref;
    };

    std::vector<Candidate> candidatesAt(std::size_t i) const {
        std::vector<Candidate> found;
        table_.forEachNameAt(text_.substr(i), [&](std::size_t length, std::span<const NameRef> refs) {
            for (const NameRef& ref : refs) found.push_back({length, ref});
        });
        // Where a division's official name is written, its short form inside it does not count
        // (济南市中心: not 济南 + 市中).
        std::erase_if(found, [&](const Candidate& c) {
            if (!c.ref.shortForm) return false;
            return std::any_of(found.begin(), found.end(), [&](const Candidate& other) {
                return !other.ref.shortForm && other.ref.division == c.ref.division;
            });
        });
        return found;
    }

    void extend(std::size_t i, Path& path, std::vector<Path>& paths) const {
        if (i >= text_.size()) return;
        for (const Candidate& c : candidatesAt(i)) {
            const Division& division = table_.at(c.ref.division);
            if (path.empty()) {
                if (division.level == Level::township) continue;  // only right after its city
            } else {
                const std::int32_t above = path.back().division;
                if (division.level == Level::township ? division.parent != above
                                                      : !table_.isAbove(above, c.ref.division))
                    continue;
            }
            const std::size_t end = address_text::characterEnd(text_, i + c.length);
            path.push_back({i, end, c.ref.division, c.ref.shortForm});
            // A short form may end a chain only where no street word follows; the next
            // level may still start with one (北京门头沟, 哈尔滨道里).
            if (!c.ref.shortForm || !streetFollows(text_, end)) paths.push_back(path);
            extend(skipSpaces(text_, end), path, paths);
            path.pop_back();
        }
    }

    const DivisionTable& table_;
    std::u32string_view text_;
};

bool sameSegments(const Path& a, const Path& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].begin != b[k].begin || a[k].end != b[k].end) return false;
    }
    return true;
}

int fullNames(const Path& path) {
    return static_cast<int>(std::count_if(path.begin(), path.end(), [](const Step& s) { return !s.shortForm; }));
}

// Whether the readings of one way of cutting the text make a chain that counts.
bool counts(const Finder& finder, const std::vector<const Path*>& readings) {
    const Path& path = *readings.front();
    const std::u32string_view text = finder.text();
    const Step& first = path.front();
    if (!isTokenStart(text, first.begin)) return path.size() >= 2 && !first.shortForm;
    if (path.size() >= 2) return true;
    if (!first.shortForm) return first.end - first.begin >= 3;
    const bool oneDivision = std::all_of(readings.begin(), readings.end(),
                                         [&](const Path* p) { return p->front().division == first.division; });
    return oneDivision && !streetNear(text, first.end);
}

struct Best {
    std::vector<const Path*> readings;  // same segments, different divisions
    std::size_t levels = 0;
};

// The best counting chain among paths that all start at one place.
Best bestOf(const Finder& finder, const std::vector<Path>& paths) {
    Best best;
    int bestFull = -1;
    std::size_t bestEnd = 0;
    std::vector<bool> grouped(paths.size(), false);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (grouped[i]) continue;
        std::vector<const Path*> readings;
        for (std::size_t j = i; j < paths.size(); ++j) {
            if (!grouped[j] && sameSegments(paths[i], paths[j])) {
                grouped[j] = true;
                readings.push_back(&paths[j]);
            }
        }
        const Path& path = paths[i];
        const int full = fullNames(path);
        const std::size_t end = path.back().end;
        const bool better = path.size() != best.levels ? path.size() > best.levels
                            : full != bestFull        ? full > bestFull
                                                      : end > bestEnd;
        if (better && counts(finder, readings)) {
            best = {std::move(readings), path.size()};
            bestFull = full;
            bestEnd = end;
        }
    }
    return best;
}

// The three slots of a reading: its divisions and those above them.
std::array<std::int32_t, kSlots> slotsOf(const DivisionTable& table, const Path& path) {
    std::array<std::int32_t, kSlots> slots{-1, -1, -1};
    for (std::int32_t d = path.back().division; d >= 0; d = table.at(d).parent)
        slots[slotOf(table.at(d).level)] = d;
    return slots;
}

}  // namespace

int Chain::deepestSlot() const {
    for (int slot = static_cast<int>(kSlots) - 1; slot >= 0; --slot) {
        if (!names[static_cast<std::size_t>(slot)].empty()) return slot;
    }
    return -1;
}

Chain findChain(std::u32string_view text) {
    const Finder finder(text);
    const DivisionTable& table = finder.table();

    // The chain with the most levels, the earliest among equals.
    std::vector<Path> chosenPaths;
    Best chosen;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!address_text::isIdeograph(text[i])) continue;
        std::vector<Path> paths = finder.pathsAt(i);
        if (paths.empty()) continue;
        Best best = bestOf(finder, paths);
        if (best.levels > chosen.levels) {
            // The readings point into paths; keep them alive together.
            std::vector<Path> kept;
            for (const Path* p : best.readings) kept.push_back(*p);
            chosenPaths = std::move(kept);
            chosen.levels = best.levels;
            if (chosen.levels == 3) break;
        }
    }
    Chain chain;
    if (chosenPaths.empty()) return chain;

    // A written level reads, when it can, as the highest one (北京市 is the province).
    const auto firstLevel = [&](const Path& p) { return table.at(p.front().division).level; };
    const Level top = firstLevel(*std::min_element(chosenPaths.begin(), chosenPaths.end(), [&](const Path& a, const Path& b) {
        return firstLevel(a) < firstLevel(b);
    }));
    std::erase_if(chosenPaths, [&](const Path& p) { return firstLevel(p) != top; });

    const Path& sample = chosenPaths.front();
    chain.begin = sample.front().begin;
    chain.end = sample.back().end;
    std::array<std::int32_t, kSlots> confirmed = slotsOf(table, sample);
    std::array<std::u32string_view, kSlots> asWritten;
    for (const Step& step : sample) {
        const std::size_t slot = slotOf(table.at(step.division).level);
        chain.written[slot] = true;
        asWritten[slot] = text.substr(step.begin, step.end - step.begin);
    }
    // A slot is confirmed when every reading puts the same division there. A written
    // one the readings disagree on shows its common official name, else as written.
    for (std::size_t s = 0; s < kSlots; ++s) {
        std::set<std::string_view> names;
        for (const Path& reading : chosenPaths) {
            const std::int32_t d = slotsOf(table, reading)[s];
            if (d != confirmed[s]) confirmed[s] = -1;
            names.insert(d >= 0 ? std::string_view(table.at(d).name) : std::string_view());
        }
        if (confirmed[s] >= 0) {
            chain.names[s] = table.at(confirmed[s]).name;
            chain.codes[s] = table.at(confirmed[s]).code;
        } else if (chain.written[s]) {
            chain.names[s] = names.size() == 1 ? std::string(*names.begin()) : address_text::encodeUtf8(asWritten[s]);
        }
    }
    // Municipalities: the city stays empty unless the text writes it.
    if (confirmed[0] >= 0 && table.isMunicipality(confirmed[0]) && !chain.written[1]) {
        chain.names[1].clear();
        chain.codes[1].clear();
    }

    // The same regions written again right after (海南省三亚市天涯区海南省三亚市天涯区) go too.
    for (;;) {
        const std::size_t next = skipSpaces(text, chain.end);
        const std::vector<Path> again = finder.pathsAt(next);
        const Path* repeat = nullptr;
        for (const Path& p : again) {
            const bool agrees = fullNames(p) == static_cast<int>(p.size()) &&
                                std::all_of(p.begin(), p.end(), [&](const Step& step) {
                                    const std::size_t slot = slotOf(table.at(step.division).level);
                                    return confirmed[slot] >= 0 ? confirmed[slot] == step.division
                                                                : chain.written[slot] &&
                                                                      table.at(step.division).name == chain.names[slot];
                                });
            if (agrees && (repeat == nullptr || p.back().end > repeat->back().end)) repeat = &p;
        }
        if (repeat == nullptr) break;
        chain.end = repeat->back().end;
    }
    return chain;
}

}  // namespace kivo::region_chain
