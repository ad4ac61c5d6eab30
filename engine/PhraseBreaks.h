// Where a line of Japanese breaks best: a small model of phrase boundaries, read from the game's
// data ("Text/phrase_breaks"), that scores each place between two characters. Line layout keeps
// to the line-break rules and, among the places they allow, prefers the phrase boundaries.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class PhraseBreaks {
  public:
    enum Class { Space, Kanji, Hira, Kata, Latin, Digit, Close, Open, Other, kClasses };

    // Parses the model; throws std::runtime_error naming the line of a fault.
    static PhraseBreaks parse(std::string_view text, const std::string& source = "phrase_breaks");
    static Class classOf(char32_t c);

    // The score of a break between `before` and `after`.
    int score(char32_t before, char32_t after) const;
    // Whether a break before text[at] would split one of the words kept whole ("やる気", "のじゃ").
    bool splitsKeptWord(const std::u32string& text, size_t at) const;
    int good() const { return good_; }
    float fill() const { return fill_; }
    bool empty() const { return empty_; }

    // The model line layout uses (empty, scoring nothing, until one is installed; the first
    // installed stays for the process).
    static const PhraseBreaks& shared();
    static void install(PhraseBreaks model);

  private:
    std::array<std::array<int, kClasses>, kClasses> pair_{};
    std::unordered_map<char32_t, int> after_;
    std::vector<std::u32string> keep_;
    std::unordered_map<char32_t, int> prefix_;
    int good_ = 50;
    float fill_ = 0.5f;
    bool empty_ = true;
};

} // namespace eng
