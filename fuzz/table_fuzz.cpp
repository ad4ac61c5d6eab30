// The master table loader must take any bytes as a table file: either the table loads, or the
// load stops with the loader's own MasterLoadError. Any other exception, a crash, a sanitizer
// report or a hang is a fault.
//
// Every input is read as a table of four record types: weapons (a float column), stages (a rule
// table of integers), story lines (mostly text) and battle log lines. Besides not crashing, each
// load must keep the loader's promises: records, their lines and the skipped lines agree with a
// plain second reading of the text; no text cell holds a comma or a line break; an error names the
// table, a record line of the file and the column.
#include "master/ArmMaster.h"
#include "master/BattleLogMaster.h"
#include "master/StageMaster.h"
#include "master/StoryMaster.h"
#include "persistence/TextConversion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

constexpr const char* kSource = "Master/fuzz_table.csv";

class CountingLog : public eng::ILog {
  public:
    void info(const std::string&) override {}
    void warning(const std::string& t) override {
        if (t.rfind("can't load: ", 0) != 0) __builtin_trap();
        ++warnings;
    }
    void error(const std::string&) override { __builtin_trap(); }
    size_t warnings = 0;
};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool plainCell(std::string_view s) {
    return s.find_first_of(",\n\r") == std::string_view::npos;
}

// Line feeds in the file: its last line is this plus one.
size_t lineCount(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    for (size_t pos = 0;;) {
        size_t at = s.find(sep, pos);
        out.push_back(s.substr(pos, at == std::string_view::npos ? std::string_view::npos : at - pos));
        if (at == std::string_view::npos) return out;
        pos = at + 1;
    }
}

// A second, plain reading of the normalised text, line by line, that a successful load must agree
// with: which lines became records (with every field as its cell says) and which were skipped.
template <class T, class Base> void compareWithPlainReading(std::string_view raw, const Base& base) {
    masterdetail::NormalizedText norm = masterdetail::normalize(raw);
    std::string_view text = norm.text;
    check(!text.empty() && text.back() == '\n' && text.find('\r') == std::string_view::npos);
    std::vector<std::string_view> lines = split(text.substr(0, text.size() - 1), '\n');
    std::vector<std::string_view> header = split(lines[0], ',');
    size_t record = 0, skipped = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> cells = split(lines[i], ',');
        int lineNo = norm.firstLine + int(i);
        if (cells.size() == 1) continue;
        if (cells.size() != header.size()) {
            check(skipped < base.skipped().size());
            check(base.skipped()[skipped].line == lineNo && base.skipped()[skipped].text == lines[i]);
            ++skipped;
            continue;
        }
        check(record < base.all().size() && base.recordLines()[record] == lineNo);
        const T& r = base.all()[record++];
        for (size_t c = 0; c < header.size(); ++c) {
            const MasterField<T>* field = MasterRecord<T>::findField(header[c]);
            check(field != nullptr);
            std::visit(
                [&](auto member) {
                    using M = decltype(member);
                    if constexpr (std::is_same_v<M, std::string T::*>) {
                        check(r.*member == cells[c]);
                    } else if constexpr (std::is_same_v<M, int T::*>) {
                        int v = 0;
                        check(TextConversion::tryParseInt(cells[c], v) && v == r.*member);
                    } else if constexpr (std::is_same_v<M, float T::*>) {
                        float v = 0;
                        check(TextConversion::tryParseFloat(cells[c], v) && v == r.*member);
                    }
                },
                field->member);
        }
    }
    check(record == base.all().size() && skipped == base.skipped().size());
}

template <class T, class Base> void loadAs(std::string_view text, size_t maxLine) {
    Base base;
    CountingLog log;
    try {
        base.loadText(text, kSource, &log);
        compareWithPlainReading<T>(text, base);
    } catch (const MasterLoadError& e) {
        check(e.file == kSource);
        check(std::string_view(e.what()).rfind(kSource, 0) == 0);
        // An error always points at a record line (the header is line 1 or later).
        check(e.line >= 2 && size_t(e.line) <= maxLine);
        // ... and at the column: by name (a column missing from the header has no place), or by
        // place for a column the header left unnamed.
        check(!e.column.empty() || e.columnNumber > 0);
        check(std::string_view(e.what()).find(": column ") != std::string_view::npos);
        if (!base.recordLines().empty()) check(base.recordLines().back() < e.line);
    }
    auto& lines = base.recordLines();
    check(lines.size() == base.all().size());
    check(log.warnings == base.skipped().size());
    for (size_t i = 0; i < lines.size(); ++i) {
        check(lines[i] >= 2 && size_t(lines[i]) <= maxLine);
        if (i > 0) check(lines[i] > lines[i - 1]);
    }
    for (auto& s : base.skipped()) {
        check(s.line >= 2 && size_t(s.line) <= maxLine);
        check(s.text.find_first_of("\n\r") == std::string::npos);
    }
    for (const T& record : base.all())
        for (auto& field : T::fields())
            if (auto* member = std::get_if<std::string T::*>(&field.member))
                check(plainCell(record.*(*member)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // No line of a loaded table lies beyond the file's last line.
    size_t maxLine = lineCount(text) + 1;
    loadAs<ArmMaster, ArmTable>(text, maxLine);
    loadAs<StageMaster, StageTable>(text, maxLine);
    loadAs<StoryMaster, StoryTable>(text, maxLine);
    loadAs<BattleLogMaster, BattleLogTable>(text, maxLine);
    return 0;
}
