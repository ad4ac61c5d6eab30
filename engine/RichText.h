// Rich-text parsing (<color=#RRGGBB[AA]>…</color>, <size=N>…</size>, <b>…</b>) and line layout with
// Japanese line-break rules. Malformed or unknown tags are kept as plain text.
#pragma once

#include "engine/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PhraseBreaks;

// Widths of glyphs for layout. The SDL platform measures with the real font; tests and the
// headless runtime without fonts use the approximate measurer.
class ITextMeasurer {
  public:
    virtual ~ITextMeasurer() = default;
    virtual float advance(char32_t codepoint, float fontSize) const = 0;
    virtual float lineHeight(float fontSize) const = 0;
};

// Full-width glyphs are one em wide, narrow ones 0.55 em; lines are 1.3 em high.
class ApproxTextMeasurer : public ITextMeasurer {
  public:
    float advance(char32_t cp, float fontSize) const override;
    float lineHeight(float fontSize) const override { return fontSize * 1.3f; }
};

struct TextRun {
    std::u32string text;
    std::optional<Color> color; // nothing: the widget's colour
    float sizeScale = 1.0f;     // from <size>, relative to the widget's font size
    bool bold = false;
};

std::u32string utf8ToU32(std::string_view s);
std::string u32ToUtf8(std::u32string_view s);

std::vector<TextRun> parseRichText(std::string_view text, float baseFontSize = 40);
// The text without the tags parseRichText understands.
std::string stripRichText(std::string_view text);

struct LaidOutLine {
    std::vector<TextRun> runs;
    float width = 0;
    float height = 0;
};

// Breaks runs into lines no wider than maxWidth (0 or less: no wrapping; explicit "\n" always
// breaks). No line starts with closing punctuation or small kana, none ends with an opening bracket.
// Among the places those rules allow, lines end at phrase boundaries by `phrases` (default: the
// shipped model, PhraseBreaks::shared()).
std::vector<LaidOutLine> layoutText(const std::vector<TextRun>& runs, float fontSize, float maxWidth,
                                    const ITextMeasurer& measurer, float lineSpacing = 1.0f,
                                    const PhraseBreaks* phrases = nullptr);

bool isNoLineStart(char32_t c);
bool isNoLineEnd(char32_t c);

} // namespace eng
