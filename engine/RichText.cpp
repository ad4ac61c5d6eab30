/*
 * Turns tagged UTF-8 text into styled runs and the runs into lines ready to draw. parseRichText
 * decodes the text to code points, so that one element is one character, and cuts it into runs
 * wherever a recognised tag changes the style. layoutText flattens the runs into measured glyphs,
 * picks the ranges of glyphs that form lines, and gathers each range back into runs. Widths come
 * from the measurer passed in, and phrase scores from a PhraseBreaks model. No state is kept
 * between calls.
 */
#include "engine/RichText.h"
#include "engine/Numbers.h"

#include "engine/PhraseBreaks.h"

#include <algorithm>
#include <charconv>

namespace eng {

// The lead byte's high bits give the sequence length, and every following byte adds six bits. E3
// 81 82 starts with 3, becomes 0xC1 after 81 and 0x3042 after 82. Bytes that do not fit this
// pattern become U+FFFD instead of an error.
std::u32string utf8ToU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1f;
            len = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0f;
            len = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text gives one U+FFFD and ends the decoding, so the
        // loop below never reads past the last byte.
        if (i + len > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Only the lead byte is skipped: the byte that broke the sequence may itself begin a valid
        // character and is looked at again.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The reverse split: 0x3042 needs three bytes, since it lies between 0x800 and 0xFFFF, and comes
// out as E3 81 82.
std::string u32ToUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        }
    }
    return out;
}

// Characters the approximate measurer counts as one em. U+2026 has to be among them because
// layoutText sets "..." as that character in Japanese text.
static bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || c == 0x2605 || c == 0x2606 ||
           c == 0x25C6 || c == 0x2665 || c == 0x2026;
}

// A newline takes no room. At size 40 a wide character advances 40 and any other 22.
float ApproxTextMeasurer::advance(char32_t cp, float fontSize) const {
    if (cp == U'\n') return 0;
    return isWide(cp) ? fontSize : fontSize * 0.55f;
}

namespace {

// One recognised tag. The colour is set only for ColorOpen and the size only for SizeOpen; length
// counts characters including both angle brackets, which is how far the parser must skip.
struct Tag {
    enum Kind { ColorOpen, ColorClose, SizeOpen, SizeClose, BoldOpen, BoldClose } kind;
    Color color{};
    float size = 0;
    size_t length = 0;
};

// Recognises a tag at the start of `s` (which begins with '<').
std::optional<Tag> readTag(std::u32string_view s) {
    // For "<size=60>" the bracket is found at 8, the body is "size=60" and the length 9. Returning
    // nothing makes the caller keep the '<' as an ordinary character.
    size_t close = s.find(U'>');
    if (close == std::u32string_view::npos) return std::nullopt;
    std::string body = u32ToUtf8(s.substr(1, close - 1));
    Tag t;
    t.length = close + 1;
    if (body == "/color") {
        t.kind = Tag::ColorClose;
        return t;
    }
    if (body == "/size") {
        t.kind = Tag::SizeClose;
        return t;
    }
    if (body == "b") {
        t.kind = Tag::BoldOpen;
        return t;
    }
    if (body == "/b") {
        t.kind = Tag::BoldClose;
        return t;
    }
    if (body.rfind("color=", 0) == 0) {
        std::string v = body.substr(6);
        // Quotes around the value are optional. The length test also keeps front() and back() off
        // an empty value, as in "<color=>".
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        auto c = Color::parseHex(v);
        if (!c) return std::nullopt;
        t.kind = Tag::ColorOpen;
        t.color = *c;
        return t;
    }
    if (body.rfind("size=", 0) == 0) {
        std::string v = body.substr(5);
        float f = 0;
        auto r = eng::fromChars(v.data(), v.data() + v.size(), f);
        // The number must use up the whole value, so "40px" is refused, as are zero and negative
        // sizes.
        if (r.ec != std::errc() || r.ptr != v.data() + v.size() || f <= 0) return std::nullopt;
        t.kind = Tag::SizeOpen;
        t.size = f;
        return t;
    }
    return std::nullopt;
}

} // namespace

// Open colours and sizes are kept on stacks, so a closing tag brings back the value that was in
// force outside it. Bold only needs a depth count. The three are independent, so tags of different
// kinds may overlap, and a tag left open lasts to the end of the text. Empty text gives no runs.
std::vector<TextRun> parseRichText(std::string_view text, float baseFontSize) {
    std::u32string s = utf8ToU32(text);
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    TextRun cur;
    // Ends the current run and gives the next one the style now in force. It is called on both
    // sides of the switch: the first call stores the text under the old style, the second finds no
    // text and only takes up the new style.
    auto flush = [&] {
        if (!cur.text.empty()) runs.push_back(cur);
        cur.text.clear();
        cur.color = colors.empty() ? std::optional<Color>() : colors.back();
        // <size=60> on a base of 40 gives 1.5. The lower bound of 1 keeps a zero base size from
        // dividing by zero.
        cur.sizeScale = sizes.empty() ? 1.0f : sizes.back() / std::max(1.0f, baseFontSize);
        cur.bold = bold > 0;
    };
    for (size_t i = 0; i < s.size();) {
        if (s[i] == U'<') {
            if (auto tag = readTag(std::u32string_view(s).substr(i))) {
                // A closing tag without an open one is left in the text as typed. This also
                // guarantees that the pops below never meet an empty stack and that bold never
                // goes negative.
                bool closesNothing = (tag->kind == Tag::ColorClose && colors.empty()) ||
                                     (tag->kind == Tag::SizeClose && sizes.empty()) ||
                                     (tag->kind == Tag::BoldClose && bold == 0);
                if (!closesNothing) {
                    flush();
                    switch (tag->kind) {
                    case Tag::ColorOpen:
                        colors.push_back(tag->color);
                        break;
                    case Tag::ColorClose:
                        colors.pop_back();
                        break;
                    case Tag::SizeOpen:
                        sizes.push_back(tag->size);
                        break;
                    case Tag::SizeClose:
                        sizes.pop_back();
                        break;
                    case Tag::BoldOpen:
                        ++bold;
                        break;
                    case Tag::BoldClose:
                        --bold;
                        break;
                    }
                    flush();
                    i += tag->length;
                    continue;
                }
            }
        }
        cur.text.push_back(s[i]);
        ++i;
    }
    flush();
    return runs;
}

// Goes through the real parser, so whatever that keeps as text, such as an unknown tag, stays here
// too.
std::string stripRichText(std::string_view text) {
    std::u32string out;
    for (auto& r : parseRichText(text))
        out += r.text;
    return u32ToUtf8(out);
}

bool isNoLineStart(char32_t c) {
    static const std::u32string chars =
        U"。、，．」』）］｝〉》】！？!?)]}ー～…・：；ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.:;"
        U"ゝゞヽヾ々";
    return chars.find(c) != std::u32string::npos;
}

bool isNoLineEnd(char32_t c) {
    static const std::u32string chars = U"「『（［｛〈《【([{";
    return chars.find(c) != std::u32string::npos;
}

namespace {
// Kana, kanji, Japanese punctuation and full-width forms.
bool isJapanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           c == 0x2026;
}
} // namespace

std::vector<LaidOutLine> layoutText(const std::vector<TextRun>& runs, float fontSize, float maxWidth,
                                    const ITextMeasurer& measurer, float lineSpacing,
                                    const PhraseBreaks* model) {
    // Flatten to glyphs with their run index.
    struct Glyph {
        char32_t c;
        size_t run;
        float w;
    };
    std::vector<Glyph> glyphs;
    // Japanese typesetting: in a text with Japanese in it, ASCII leaders ("...") are set as the
    // full-width ellipsis and "!" or "?" after a Japanese character as its full-width form. The
    // stored text stays as it is; only its setting changes.
    bool japanese = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) {
        return std::any_of(r.text.begin(), r.text.end(), isJapanese);
    });
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::u32string& t = runs[r].text;
        for (size_t k = 0; k < t.size(); ++k) {
            char32_t c = t[k];
            // The three dots must lie in the same run. Of four dots the first three become one
            // ellipsis and the last stays a dot.
            if (japanese && c == U'.' && k + 2 < t.size() && t[k + 1] == U'.' && t[k + 2] == U'.') {
                c = U'\u2026';
                k += 2;
            } else if (japanese && (c == U'!' || c == U'?') && !glyphs.empty() &&
                       isJapanese(glyphs.back().c)) {
                // The test looks at the glyph already converted, even one from the run before. In
                // "え!?" the "!" turns full-width, which counts as Japanese, so the "?" after it
                // turns too.
                c = c == U'!' ? U'\uFF01' : U'\uFF1F';
            }
            glyphs.push_back({c, r, measurer.advance(c, fontSize * runs[r].sizeScale)});
        }
    }

    const PhraseBreaks& phrases = model ? *model : PhraseBreaks::shared();
    // Holds the converted characters one for one with the glyphs, so a glyph index can be passed
    // to the model as a text position.
    std::u32string setText;
    if (!phrases.empty())
        for (const Glyph& g : glyphs)
            setText.push_back(g.c);
    // Break positions: lines are [start, end) ranges of glyphs.
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t start = 0;
    // Start may equal the glyph count: empty text still gives one empty line, and so does the
    // place after a final newline.
    while (start <= glyphs.size()) {
        float width = 0;
        size_t i = start;
        size_t lastBreak = std::string::npos;
        bool hardBreak = false;
        // Allowed places with their phrase score and the line's width up to them.
        struct Place {
            size_t at;
            int score;
            float width;
        };
        std::vector<Place> places;
        for (; i < glyphs.size(); ++i) {
            char32_t c = glyphs[i].c;
            if (c == U'\n') {
                hardBreak = true;
                break;
            }
            // The first glyph of a line is accepted whatever its width, so a glyph wider than
            // maxWidth gets a line of its own and the loop moves on. The small tolerance absorbs
            // rounding in the summed widths.
            if (maxWidth > 0 && width + glyphs[i].w > maxWidth + 0.01f && i > start) break;
            width += glyphs[i].w;
            // A break is allowed before glyph i+1 when the rules permit it.
            if (i + 1 < glyphs.size()) {
                char32_t next = glyphs[i + 1].c;
                // Two neighbouring ASCII characters, neither a space, stay together, which keeps
                // words and numbers whole.
                bool asciiWord = c < 0x80 && next < 0x80 && c != U' ' && next != U' ';
                if (!asciiWord && !isNoLineStart(next) && !isNoLineEnd(c)) {
                    lastBreak = i + 1;
                    // The -100 stops such a place from being chosen as best, because bestScore
                    // starts at 0.
                    if (!phrases.empty())
                        places.push_back(
                            {i + 1, phrases.splitsKeptWord(setText, i + 1) ? -100 : phrases.score(c, next),
                             width});
                }
            }
        }
        size_t end = i;
        // Moves the cut back only when the line ran out of room. Without an allowed place, as in
        // one long ASCII word, the cut stays where the width ended.
        if (!hardBreak && i < glyphs.size() && lastBreak != std::string::npos && lastBreak > start) {
            end = lastBreak;
            // Prefer the end of a phrase to a cut inside a word, if the line stays full enough: the
            // last good place, else the best of the places that score at least 0 (the later of
            // equals), so that a line ends between two words rather than as late as it can. With
            // none of those, a line a little short ends at the last good place rather than inside
            // a word (「みんなきっちりして／おる」).
            if (!phrases.empty()) {
                size_t best = std::string::npos, lastGood = std::string::npos;
                int bestScore = 0;
                for (const Place& p : places) {
                    if (p.score >= phrases.good()) lastGood = p.at;
                    if (p.width < phrases.fill() * maxWidth) continue;
                    // Capping makes all good places equal, and >= then takes the latest. If good()
                    // were 6, scores 2, 7, 9 would count as 2, 6, 6 and the third place would win.
                    int score = std::min(p.score, phrases.good());
                    if (score >= bestScore) {
                        best = p.at;
                        bestScore = score;
                    }
                }
                if (best == std::string::npos) best = lastGood;
                if (best != std::string::npos && best > start) end = best;
            }
        }
        if (end == start && !hardBreak && start < glyphs.size()) end = start + 1; // always progress
        ranges.emplace_back(start, end);
        // The newline glyph belongs to no line and is stepped over. Spaces after it are kept as
        // indentation, unlike those after a wrap.
        if (hardBreak && end == i)
            start = i + 1;
        else
            start = end;
        // Drop a space that begins a wrapped line.
        while (!hardBreak && start < glyphs.size() && glyphs[start].c == U' ')
            ++start;
        // Stops once the glyphs are used up, except right after a final newline: "a\n" goes round
        // once more and gives a second, empty line.
        if (start >= glyphs.size() && !(hardBreak && end == i && start == glyphs.size())) break;
    }

    std::vector<LaidOutLine> lines;
    for (auto [a, b] : ranges) {
        LaidOutLine line;
        // Starting at 1 means small text does not lower the line, while one larger run raises it:
        // a 1.5 run at font size 40 asks for the line height of size 60.
        float maxScale = 1.0f;
        for (size_t k = a; k < b; ++k) {
            const Glyph& g = glyphs[k];
            // Neighbouring glyphs of equal style share one run, even when they come from different
            // input runs.
            bool sameStyle = !line.runs.empty() && line.runs.back().color == runs[g.run].color &&
                             line.runs.back().sizeScale == runs[g.run].sizeScale &&
                             line.runs.back().bold == runs[g.run].bold;
            if (!sameStyle) {
                TextRun tr = runs[g.run];
                tr.text.clear();
                line.runs.push_back(tr);
            }
            line.runs.back().text.push_back(g.c);
            line.width += g.w;
            maxScale = std::max(maxScale, runs[g.run].sizeScale);
        }
        line.height = measurer.lineHeight(fontSize * maxScale) * lineSpacing;
        lines.push_back(std::move(line));
    }
    if (lines.empty()) lines.push_back({{}, 0, measurer.lineHeight(fontSize) * lineSpacing});
    return lines;
}

} // namespace eng
