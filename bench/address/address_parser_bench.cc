// Parses per second of the address parser on one core, over the mixed corpus
// of copied address texts in corpus.jsonl (regenerate with generate_corpus.py),
// and the cost of building the division table at first use.
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "address/address_parser.h"
#include "address/division_table.h"

namespace {

const std::vector<std::string>& corpus() {
    static const std::vector<std::string> texts = [] {
        std::ifstream in(KIVO_ADDRESS_CORPUS);
        if (!in) throw std::runtime_error("cannot open " KIVO_ADDRESS_CORPUS);
        std::vector<std::string> loaded;
        for (std::string line; std::getline(in, line);) loaded.push_back(nlohmann::json::parse(line).get<std::string>());
        return loaded;
    }();
    return texts;
}

void BM_ParseCorpus(benchmark::State& state) {
    const std::vector<std::string>& texts = corpus();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kivo::parseAddress(texts[next]));
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["corpus_texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_ParseCorpus);

// What the first parse of a process pays on top: building the table from its text.
void BM_BuildDivisionTable(benchmark::State& state) {
    for (auto _ : state) {
        const kivo::divisions::DivisionTable table(kivo::divisions::embeddedTableText());
        benchmark::DoNotOptimize(table.divisions().data());
    }
}
BENCHMARK(BM_BuildDivisionTable)->Unit(benchmark::kMillisecond);

}  // namespace
