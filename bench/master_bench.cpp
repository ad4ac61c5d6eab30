// Master table parsing: the game's loader (TableReader, field lookup by column name) beside
// a hand-written string_view / from_chars reader of the same table with its column order fixed,
// on the shipped weapon table and on a large stage table.
#include "master/ArmMaster.h"
#include "master/StageMaster.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string readShipped(const std::string& rel) {
    std::ifstream in(std::string(ZK_BENCH_SRC_DATA) + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Read from disk on the first call and kept for the whole run, so later iterations measure parsing
// alone.
const std::string& armText() {
    static const std::string t = readShipped("Master/arm_master.csv");
    return t;
}

// 4000 stages: many integer columns per line.
const std::string& stageText() {
    static const std::string t = [] {
        std::string s =
            "stage_id,title,world_title,difficult,weakType1,weakTypeRate1,weakType2,weakTypeRate2,"
            "weakType3,weakTypeRate3,weakType4,weakTypeRate4,weakType5,weakTypeRate5,stageCoin,"
            "battleCoinRate,description,bg,bgm\n";
        // Row 60, for example, gets id 10161, difficulty 36 and 100 stage coins. Each row must
        // keep 19 cells with no comma inside a text, or the reference reader drops it.
        for (int i = 0; i < 4000; ++i)
            s += std::to_string(10101 + i) + ",石積みの河原,じごく," + std::to_string(26 + i % 50) +
                 ",7,100,3,60,12,40,0,0,0,0," + std::to_string(40 + i % 90) +
                 ",1,亡者たちが石を積んでは鬼に崩されている。,8,1\n";
        return s;
    }();
    return t;
}

// The result code is ignored: a cell that doesn't start with a number leaves the field at its
// previous value, and parsing stops at the first character that doesn't belong to the number.
template <class T> void fromChars(std::string_view s, T& out) {
    std::from_chars(s.data(), s.data() + s.size(), out);
}

// The reference: fixed column order, no trimming rules, no checks.
template <class F> void forEachRecordLine(std::string_view text, size_t columns, F f) {
    // One vector serves all lines, so its capacity is reused. The views in it point into the text
    // and change with the next line, so a callback must not keep them.
    std::vector<std::string_view> cells;
    // Skips the header line, since the columns are taken by position.
    size_t pos = text.find('\n') + 1;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line break still counts; pos then passes the end and stops the
        // loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        cells.clear();
        size_t c = 0;
        while (true) {
            size_t comma = line.find(',', c);
            // Empty cells are kept, so "a,,b" gives three cells, the middle one empty. The text
            // after the last comma is a cell too.
            cells.push_back(
                line.substr(c, comma == std::string_view::npos ? std::string_view::npos : comma - c));
            if (comma == std::string_view::npos) break;
            c = comma + 1;
        }
        // Lines with another cell count are skipped silently, blank ones included, since they give
        // a single cell. This check is what lets the callbacks index up to columns - 1 without
        // testing.
        if (cells.size() == columns) f(cells);
    }
}

std::vector<ArmMaster> referenceArms(std::string_view text) {
    std::vector<ArmMaster> out;
    forEachRecordLine(text, 7, [&](const std::vector<std::string_view>& c) {
        ArmMaster a;
        fromChars(c[0], a.arm_id);
        a.title = c[1];
        fromChars(c[2], a.attack);
        fromChars(c[3], a.weakType);
        fromChars(c[4], a.weakValue);
        a.rarity = c[5];
        a.description = c[6];
        out.push_back(std::move(a));
    });
    return out;
}

std::vector<StageMaster> referenceStages(std::string_view text) {
    std::vector<StageMaster> out;
    forEachRecordLine(text, 19, [&](const std::vector<std::string_view>& c) {
        StageMaster s;
        fromChars(c[0], s.stage_id);
        s.title = c[1];
        s.world_title = c[2];
        // The order must follow the header's columns 3 to 15, because the loop below pairs them by
        // index: ints[0] takes cell 3 and ints[12] cell 15. Cell 16 is the description again.
        int* ints[] = {&s.difficult,     &s.weakType1, &s.weakTypeRate1, &s.weakType2,
                       &s.weakTypeRate2, &s.weakType3, &s.weakTypeRate3, &s.weakType4,
                       &s.weakTypeRate4, &s.weakType5, &s.weakTypeRate5, &s.stageCoin,
                       &s.battleCoinRate};
        for (size_t i = 0; i < 13; ++i)
            fromChars(c[3 + i], *ints[i]);
        s.description = c[16];
        fromChars(c[17], s.bg);
        fromChars(c[18], s.bgm);
        out.push_back(std::move(s));
    });
    return out;
}

// The game's loader over a table text, once per iteration.
template <class Loader>
void loadEveryTime(benchmark::State& state, const std::string& text, const char* source) {
    for (auto _ : state) {
        // A fresh table each time, so its construction and destruction are timed as well, much as
        // the reference builds a new vector per iteration.
        Loader base;
        base.loadText(text, source, nullptr);
        // Keeps the compiler from discarding a result that nobody reads.
        benchmark::DoNotOptimize(base.all().data());
    }
    // Bytes parsed over all iterations, so the report also shows throughput and tables of
    // different size can be compared.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_Loader_ArmMaster(benchmark::State& state) {
    loadEveryTime<ArmTable>(state, armText(), "Master/arm_master.csv");
}
BENCHMARK(BM_Loader_ArmMaster);

void BM_Reference_ArmMaster(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceArms(armText()).data());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(armText().size()));
}
BENCHMARK(BM_Reference_ArmMaster);

void BM_Loader_Stages4000(benchmark::State& state) {
    // The text is built while the arguments are evaluated, before the timed loop starts.
    loadEveryTime<StageTable>(state, stageText(), "stages");
}
BENCHMARK(BM_Loader_Stages4000)->Unit(benchmark::kMicrosecond);

void BM_Reference_Stages4000(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceStages(stageText()).data());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stageText().size()));
}
BENCHMARK(BM_Reference_Stages4000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
