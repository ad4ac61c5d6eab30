/*
 * Reads a text model of phrase boundaries and scores possible line breaks with it. parse fills the
 * tables from one directive per line, turning class names into indices through classNamed. score
 * sorts both neighbouring characters with classOf and combines the tables, while splitsKeptWord
 * checks the list of whole words separately. One model is shared by the process behind a mutex,
 * starting as an empty one that install can replace.
 */
#include "engine/PhraseBreaks.h"

#include "engine/RichText.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace eng {

namespace {

PhraseBreaks::Class classNamed(const std::string& name, const std::string& where) {
    // The order must match the Class enum, because the index found here is cast straight to it.
    static const char* names[] = {"space", "kanji", "hira", "kata", "latin",
                                  "digit", "close", "open", "other"};
    for (int i = 0; i < PhraseBreaks::kClasses; ++i)
        if (name == names[i]) return static_cast<PhraseBreaks::Class>(i);
    throw std::runtime_error(where + ": unknown character class \"" + name + "\"");
}

std::mutex g_mutex;
// Starts as a default model rather than null, so shared() has something to return before any
// install.
std::shared_ptr<const PhraseBreaks> g_shared = std::make_shared<PhraseBreaks>();

} // namespace

// The first matching test wins. The script ranges come before the line-break tests, so the long
// vowel mark 0x30FC is Kata whatever isNoLineStart says of it.
PhraseBreaks::Class PhraseBreaks::classOf(char32_t c) {
    if (c == U' ' || c == 0x3000) return Space;
    if ((c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19)) return Digit;
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xFF21 && c <= 0xFF5A)) return Latin;
    if (c >= 0x3041 && c <= 0x309F) return Hira;
    if ((c >= 0x30A0 && c <= 0x30FF) || c == 0x30FC) return Kata;
    if ((c >= 0x4E00 && c <= 0x9FFF) || c == 0x3005) return Kanji;
    if (isNoLineEnd(c)) return Open;
    if (isNoLineStart(c) || c == 0x2026 || c == U'!' || c == U'?' || c == U'.' || c == U',') return Close;
    return Other;
}

PhraseBreaks PhraseBreaks::parse(std::string_view text, const std::string& source) {
    PhraseBreaks m;
    // Set even for a text without directives, so such a model still counts as installed.
    m.empty_ = false;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        std::string where = source + ":" + std::to_string(no);
        // A '#' cuts the line wherever it stands, so it can't be one of the listed characters.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        if (kind == "pair") {
            std::string a, b;
            int score = 0;
            if (!(words >> a >> b >> score))
                throw std::runtime_error(where + ": expected pair BEFORE AFTER SCORE");
            // Pairs are directional: "pair hira kanji 40" says nothing about kanji before hira. A
            // repeated pair takes the later score, and pairs not listed stay at 0.
            m.pair_[classNamed(a, where)][classNamed(b, where)] = score;
        } else if (kind == "after" || kind == "prefix") {
            std::string chars;
            int score = 0;
            if (!(words >> chars >> score))
                throw std::runtime_error(where + ": expected " + kind + " CHARS SCORE");
            auto& scores = kind == "after" ? m.after_ : m.prefix_;
            // Each character of the group gets the score on its own, replacing an earlier one.
            for (char32_t c : utf8ToU32(chars))
                scores[c] = score;
        } else if (kind == "keep") {
            std::string word;
            while (words >> word)
                if (utf8ToU32(word).size() >= 2) m.keep_.push_back(utf8ToU32(word));
            if (m.keep_.empty()) throw std::runtime_error(where + ": expected keep WORD...");
        } else if (kind == "good") {
            if (!(words >> m.good_)) throw std::runtime_error(where + ": expected good N");
        } else if (kind == "fill") {
            if (!(words >> m.fill_) || m.fill_ < 0 || m.fill_ > 1)
                throw std::runtime_error(where + ": expected fill F between 0 and 1");
        } else {
            throw std::runtime_error(where + ": unknown line \"" + kind + "\"");
        }
    }
    return m;
}

int PhraseBreaks::score(char32_t before, char32_t after) const {
    int s = pair_[classOf(before)][classOf(after)];
    if (auto it = after_.find(before); it != after_.end()) {
        // A particle before more kana may be inside a word ("ので", "のに"): half the credit.
        int bonus = classOf(after) == Hira ? it->second / 2 : it->second;
        // The bonus can only raise the pair score. With a pair score of 30 and a particle worth
        // 80, a following kana gives max(30, 40) = 40 and a kanji gives 80.
        s = std::max(s, bonus);
    }
    // An honorific before a kanji word ("お店", "ご褒美") belongs to it.
    if (auto it = prefix_.find(before); it != prefix_.end() && classOf(after) == Kanji) s = it->second;
    return s;
}

bool PhraseBreaks::splitsKeptWord(const std::u32string& text, size_t at) const {
    for (const std::u32string& w : keep_) {
        // Starts that would put the break strictly inside the word.
        size_t first = at >= w.size() - 1 ? at - (w.size() - 1) : 0;
        for (size_t p = first; p < at && p + w.size() <= text.size(); ++p)
            if (text.compare(p, w.size(), w) == 0) return true;
    }
    return false;
}

const PhraseBreaks& PhraseBreaks::shared() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return *g_shared;
}

void PhraseBreaks::install(PhraseBreaks model) {
    // The first model stays: layouts in flight keep a reference to it, and every game of the
    // process reads the same shipped file.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_shared->empty()) g_shared = std::make_shared<const PhraseBreaks>(std::move(model));
}

} // namespace eng
