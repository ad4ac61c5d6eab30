/*
 * Does the parts of table reading that don't depend on the record type. A load goes through
 * readTable, which finds the file, then normalize, which trims it, then splitCells for the header
 * and the following lines; convertCell and checkRange judge single cells. Cell errors know just
 * their column, and TableReader::parse catches them and adds the file and line.
 */
#include "master/TableReader.h"

#include "persistence/TextConversion.h"

#include <fstream>
#include <sstream>

namespace {

// The name wins over the number: column 3 with an empty name gives "column 3 (no name): ", and
// with neither the message has no column part.
std::string columnText(const std::string& column, int columnNumber) {
    if (!column.empty()) return "column \"" + column + "\": ";
    if (columnNumber > 0) return "column " + std::to_string(columnNumber) + " (no name): ";
    return {};
}

} // namespace

MasterLoadError::MasterLoadError(std::string file_, int line_, std::string column_,
                                 const std::string& problem, int columnNumber_)
    : std::runtime_error(file_ + (line_ > 0 ? ":" + std::to_string(line_) : std::string()) + ": " +
                         columnText(column_, columnNumber_) + problem),
      file(std::move(file_)), line(line_), column(std::move(column_)), columnNumber(columnNumber_) {}

namespace masterdetail {

namespace {

// Length of the white space character (as the platform's text trimming knows it) that starts at
// s[i], or 0.
size_t spaceAt(std::string_view s, size_t i) {
    // Held as unsigned because char may be signed, and a byte such as 0xE2 would then be negative
    // and fail the comparison below.
    unsigned char c = s[i];
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
    auto is = [&](const char* seq, size_t n) { return s.size() - i >= n && s.compare(i, n, seq, n) == 0; };
    if (is("\xC2\x85", 2) || is("\xC2\xA0", 2)) return 2;
    if (is("\xE1\x9A\x80", 3) || is("\xE2\x80\xA8", 3) || is("\xE2\x80\xA9", 3) || is("\xE2\x80\xAF", 3) ||
        is("\xE2\x81\x9F", 3) || is("\xE3\x80\x80", 3))
        return 3;
    if (s.size() - i >= 3 && c == 0xE2 && (unsigned char)s[i + 1] == 0x80 &&
        (unsigned char)s[i + 2] >= 0x80 && (unsigned char)s[i + 2] <= 0x8A)
        return 3; // U+2000 … U+200A
    return 0;
}

// Length of the white space character that ends at s[end - 1], or 0.
size_t spaceBefore(std::string_view s, size_t end) {
    // Tries the last one, two and three bytes. The length must equal n so that the character ends
    // exactly at end: for the bytes E3 80 80 only n = 3 matches, as a lone 80 starts no white
    // space.
    for (size_t n = 1; n <= 3 && n <= end; ++n)
        if (spaceAt(s, end - n) == n) return n;
    return 0;
}

} // namespace

NormalizedText normalize(std::string_view raw) {
    // A byte order mark is not in spaceAt's list; left in place, it would become part of the first
    // column's name.
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    NormalizedText out;
    size_t begin = 0, end = raw.size();
    while (begin < end) {
        size_t n = spaceAt(raw, begin);
        if (!n) break;
        if (raw[begin] == '\n') ++out.firstLine;
        begin += n;
    }
    while (end > begin) {
        size_t n = spaceBefore(raw, end);
        if (!n) break;
        end -= n;
    }
    out.text.reserve(end - begin + 1);
    std::string_view body = raw.substr(begin, end - begin);
    for (size_t pos = 0; pos < body.size();) {
        size_t cr = body.find('\r', pos);
        // Without another carriage return the rest is copied whole, and pos then passes the end
        // and stops the loop. A carriage return never ends a line: "a\rb" becomes "ab".
        if (cr == std::string_view::npos) cr = body.size();
        out.text.append(body.data() + pos, cr - pos);
        pos = cr + 1;
    }
    // loadText relies on this line feed to find the end of the header and of the last line; even
    // an empty text yields one line.
    out.text.push_back('\n');
    return out;
}

// One more cell than there are commas: "a,,b" gives three with an empty middle one, and an empty
// line gives one empty cell.
void splitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    size_t pos = 0;
    while (true) {
        size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(pos));
            return;
        }
        cells.push_back(line.substr(pos, comma - pos));
        pos = comma + 1;
    }
}

std::pair<std::string, std::string> readTable(const eng::Resources& res, const std::string& filePath) {
    // The same file the engine's text lookup picks: .csv, then .txt, then the bare name.
    for (const char* ext : {".csv", ".txt", ""}) {
        std::string rel = filePath + ext;
        if (auto file = res.findFile(rel)) {
            std::ifstream in(*file, std::ios::binary);
            // A file that exists but can't be opened ends the search here, without trying the next
            // extension.
            if (!in) throw MasterLoadError(rel, 0, "", "cannot be read");
            std::stringstream ss;
            ss << in.rdbuf();
            return {ss.str(), rel};
        }
    }
    throw MasterLoadError(filePath, 0, "", "no such master table in the data folders");
}

void warnSkipped(eng::ILog* log, std::string_view line) {
    if (log) log->warning("can't load: " + std::string(line));
}

// The overload is chosen by the type of out. The cell's text goes into the error so that the
// message shows what was found.
void convertCell(std::string_view column, std::string_view cell, int& out) {
    if (!TextConversion::tryParseInt(cell, out))
        throw MasterFieldError(std::string(column), "\"" + std::string(cell) + "\" is not an integer");
}

void convertCell(std::string_view column, std::string_view cell, float& out) {
    if (!TextConversion::tryParseFloat(cell, out))
        throw MasterFieldError(std::string(column), "\"" + std::string(cell) + "\" is not a number");
}

// Both limits are allowed values: with 0 to 20, a 21 throws "21 is out of range (0 to 20)".
void checkRange(std::string_view column, int value, int min, int max) {
    if (value < min || value > max)
        throw MasterFieldError(std::string(column), std::to_string(value) + " is out of range (" +
                                                        std::to_string(min) + " to " + std::to_string(max) +
                                                        ")");
}

void convertCell(std::string_view column, std::string_view cell, double& out) {
    if (!TextConversion::tryParseDouble(cell, out))
        throw MasterFieldError(std::string(column), "\"" + std::string(cell) + "\" is not a number");
}

} // namespace masterdetail
