// The generic reader of a master table: turns one text table into a list of typed records.
//
// File format: the whole text is trimmed, every carriage return removed and one line feed
// appended; it is split at line feeds. The first line is the header (column names split at
// commas, used as written). Every following line is split at commas (no quoting); a line with a
// single cell (an empty line, or one without a comma) is skipped silently, a line whose cell
// count differs from the header's is skipped with the warning "can't load: {line}", any other
// line becomes a record. A column without a field, a field without a column, or a cell that does
// not convert or lies outside its field's range stops the load with a MasterLoadError naming the
// file, the line and the column; `body` then holds the records before that line.
#pragma once

#include "engine/Game.h"
#include "master/MasterRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class MasterLoadError : public std::runtime_error {
  public:
    // columnNumber: the column's 1-based place in the header (0: not about one column); it names
    // the column in the message when the header left the name empty.
    MasterLoadError(std::string file, int line, std::string column, const std::string& problem,
                    int columnNumber = 0);
    std::string file;
    int line;           // 1-based line of the file; 0 when the file itself is missing
    std::string column; // empty when the problem is not about one column (or its name is empty)
    int columnNumber;   // 1-based; 0 when the problem is not about one column
};

// A record line that was skipped for its cell count.
struct SkippedLine {
    int line;
    std::string text;
};

namespace masterdetail {
// The normalised text (trimmed, CR removed, LF appended) and the file line of its first line.
struct NormalizedText {
    std::string text;
    int firstLine = 1;
};
NormalizedText normalize(std::string_view raw);
// Splits at every comma (cells are views into `line`).
void splitCells(std::string_view line, std::vector<std::string_view>& cells);
// Reads a master table by resource path from the game's data folders; returns the text and the
// file's name relative to its data folder ("Master/arm_master.csv"). Throws MasterLoadError when
// no data folder has it.
std::pair<std::string, std::string> readTable(const eng::Resources& resources, const std::string& filePath);
void warnSkipped(eng::ILog* log, std::string_view line);
} // namespace masterdetail

template <class T> class TableReader {
  public:
    virtual ~TableReader() = default;

    // Reads the table at a resource path ("Master/arm_master") from the game's data folders and
    // replaces body; warnings go to the game's log.
    void load(eng::Game& game, const std::string& filePath) {
        auto [text, file] = masterdetail::readTable(game.resources(), filePath);
        loadText(text, file, &game.log());
    }
    // The name the screens load their tables by (the same as load).
    void loadMaster(eng::Game& game, const std::string& filePath) { load(game, filePath); }

    // The same from a text; `source` names it in errors, warnings go to `log` (may be null).
    void loadText(std::string_view raw, const std::string& source, eng::ILog* log) {
        masterdetail::NormalizedText norm = masterdetail::normalize(raw);
        std::string_view text = norm.text;
        body.clear();
        skipped_.clear();
        lines_.clear();
        size_t eol = text.find('\n');
        std::vector<std::string_view> headerCells;
        masterdetail::splitCells(text.substr(0, eol), headerCells);
        std::vector<std::string> header(headerCells.begin(), headerCells.end());
        Columns cols = resolve(header);
        std::vector<std::string_view> cells;
        int lineNo = norm.firstLine; // the header's line
        for (size_t pos = eol + 1; pos < text.size();) {
            ++lineNo;
            size_t end = text.find('\n', pos); // the text always ends with a line feed
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            parse(line, lineNo, header, cols, cells, source, log);
        }
    }

    std::vector<T>& all() { return body; }
    const std::vector<T>& all() const { return body; }
    // Lines skipped for their cell count by the last load.
    const std::vector<SkippedLine>& skipped() const { return skipped_; }
    // The file line of each record of body (for messages about a record).
    const std::vector<int>& recordLines() const { return lines_; }

    std::vector<T> body;

  private:
    // The field of each column (nullptr: no such field), the first repeated column and the first
    // field the header lacks.
    struct Columns {
        std::vector<const MasterField<T>*> fields;
        std::optional<size_t> duplicate;
        const MasterField<T>* missing = nullptr;
    };

    static Columns resolve(const std::vector<std::string>& header) {
        Columns c;
        // A set, not a pairwise comparison: a damaged file with a very wide header must not hang.
        std::unordered_set<std::string_view> seen;
        c.fields.reserve(header.size());
        for (size_t i = 0; i < header.size(); ++i) {
            c.fields.push_back(MasterRecord<T>::findField(header[i]));
            if (!seen.insert(header[i]).second && !c.duplicate) c.duplicate = i;
        }
        for (auto& f : T::fields())
            if (f.fromFile && !seen.count(f.name)) {
                c.missing = &f;
                break;
            }
        return c;
    }

    void parse(std::string_view line, int lineNo, const std::vector<std::string>& header, const Columns& cols,
               std::vector<std::string_view>& cells, const std::string& source, eng::ILog* log) {
        masterdetail::splitCells(line, cells);
        if (cells.size() == 1) return;
        if (cells.size() != header.size()) {
            masterdetail::warnSkipped(log, line);
            skipped_.push_back({lineNo, std::string(line)});
            return;
        }
        if (cols.duplicate)
            throw MasterLoadError(source, lineNo, header[*cols.duplicate],
                                  "the header names this column twice", int(*cols.duplicate) + 1);
        T record;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!cols.fields[i])
                throw MasterLoadError(source, lineNo, header[i], "the record type has no field of that name",
                                      int(i) + 1);
            try {
                MasterRecord<T>::fill(record, *cols.fields[i], cells[i]);
            } catch (const MasterFieldError& e) {
                throw MasterLoadError(source, lineNo, header[i], e.problem, int(i) + 1);
            }
        }
        // Reported with the first record, like the header's other faults: a table without records
        // (header only, or empty) reads as an empty list.
        if (cols.missing)
            throw MasterLoadError(source, lineNo, std::string(cols.missing->name), "missing from the header");
        body.push_back(std::move(record));
        lines_.push_back(lineNo);
    }

    std::vector<SkippedLine> skipped_;
    std::vector<int> lines_;
};
