/*
 * Rasterizes UTF-8 text with SDL_ttf and paints it on a canvas. drawText measures the text in
 * device pixels, derives the top left corner from the alignment, renders the glyphs into a
 * coverage mask and fills it, adding a second, wider mask when the style has an outline. Fonts are
 * opened on first use and kept in a cache behind one mutex until closeFonts empties it.
 */
#include "tools/assetgen/Text.h"

#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace zk::art {

namespace {
std::mutex gFontMutex;
// Keyed by pixel size and outline, because the outline is a setting of the font handle itself:
// sharing one handle would change the plain glyphs too. The map owns the handles.
std::map<std::pair<int, int>, TTF_Font*> gFonts;

// Returns at least one line, even for an empty string, and a trailing newline adds an empty last
// line that still takes up height.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out(1);
    for (char ch : s) {
        if (ch == '\n')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

// Caller holds gFontMutex.
TTF_Font* fontAt(int px, int outline = 0) {
    auto it = gFonts.find({px, outline});
    if (it != gFonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    render::FontFace face = labelFont();
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
    if (!f) throw std::runtime_error("cannot open font " + face.file + ": " + TTF_GetError());
    TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    gFonts[{px, outline}] = f;
    return f;
}
} // namespace

render::FontFace labelFont() {
    // The game's own face, so that the pictures' labels look like its texts.
    static const render::FontFace face = render::findJapaneseFont();
    return face;
}

// Fonts must be closed before TTF_Quit. With the map cleared, a later fontAt starts the library
// again.
void closeFonts() {
    std::lock_guard<std::mutex> lock(gFontMutex);
    for (auto& [key, f] : gFonts)
        TTF_CloseFont(f);
    gFonts.clear();
    if (TTF_WasInit()) TTF_Quit();
}

Vec2 textSize(const std::string& utf8, float px, float lineGap) {
    std::lock_guard<std::mutex> lock(gFontMutex);
    TTF_Font* f = fontAt(std::max(4, int(std::lround(px))));
    float w = 0, h = 0;
    auto lines = splitLines(utf8);
    // Every line but the last adds the scaled line skip, the last one the full font height. An
    // empty line has no width but keeps its height.
    for (size_t i = 0; i < lines.size(); ++i) {
        int lw = 0, lh = 0;
        if (!lines[i].empty()) TTF_SizeUTF8(f, lines[i].c_str(), &lw, &lh);
        w = std::max(w, float(lw));
        h += (i + 1 < lines.size()) ? TTF_FontLineSkip(f) * lineGap : TTF_FontHeight(f);
    }
    return {w, h};
}

Mask textMask(const std::string& utf8, float px, float x, float y, int cw, int ch, float lineGap,
              int outline) {
    std::lock_guard<std::mutex> lock(gFontMutex);
    TTF_Font* plain = fontAt(std::max(4, int(std::lround(px))));
    // Only the glyphs come from the outlined font. Line spacing uses the plain one, so that both
    // masks of a multi-line text stay aligned.
    TTF_Font* f = outline > 0 ? fontAt(std::max(4, int(std::lround(px))), outline) : plain;
    auto lines = splitLines(utf8);
    struct Line {
        SDL_Surface* s;
        int y;
    };
    std::vector<Line> rendered;
    int width = 0, cursor = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = nullptr;
        if (!lines[i].empty()) s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (s) width = std::max(width, s->w);
        rendered.push_back({s, cursor});
        cursor += (i + 1 < lines.size()) ? int(std::lround(TTF_FontLineSkip(plain) * lineGap))
                                         : TTF_FontHeight(plain) + 2 * outline;
    }
    Mask m;
    // Outlined surfaces have a border of `outline` pixels on each side, so the origin moves back
    // by that much: x=10 with outline 2 starts at 8 and the glyph body stays at 10.
    int ox = int(std::lround(x)) - outline, oy = int(std::lround(y)) - outline;
    m.bx0 = float(ox);
    m.by0 = float(oy);
    m.bx1 = float(ox + width);
    m.by1 = float(oy + cursor);
    int x0 = std::max(0, ox), y0 = std::max(0, oy);
    // The box above keeps the full text extent, while pixels are stored only for the part inside
    // the canvas.
    int x1 = std::min(cw, ox + width), y1 = std::min(ch, oy + cursor);
    if (x1 > x0 && y1 > y0) {
        m.x0 = x0;
        m.y0 = y0;
        m.w = x1 - x0;
        m.h = y1 - y0;
        m.a.assign(size_t(m.w) * m.h, 0);
    }
    for (auto& l : rendered) {
        if (!l.s) continue;
        if (!m.empty()) {
            SDL_LockSurface(l.s);
            const SDL_PixelFormat* fmt = l.s->format;
            for (int sy = 0; sy < l.s->h; ++sy) {
                int py = oy + l.y + sy;
                if (py < m.y0 || py >= m.y0 + m.h) continue;
                const uint32_t* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(l.s->pixels) + size_t(sy) * l.s->pitch);
                for (int sx = 0; sx < l.s->w; ++sx) {
                    int pxx = ox + sx;
                    if (pxx < m.x0 || pxx >= m.x0 + m.w) continue;
                    float a = float((row[sx] & fmt->Amask) >> fmt->Ashift) / 255.0f;
                    float& d = m.a[size_t(py - m.y0) * m.w + (pxx - m.x0)];
                    // Takes the larger coverage, so that overlapping lines neither erase each
                    // other nor exceed 1.
                    d = std::max(d, a);
                }
            }
            SDL_UnlockSurface(l.s);
        }
        SDL_FreeSurface(l.s);
    }
    return m;
}

// y is the vertical middle of the text block. The transform affects position and size only; the
// glyphs stay upright.
void drawText(Canvas& c, const std::string& utf8, float x, float y, float size, const Style& style,
              Align align) {
    if (utf8.empty()) return;
    float sc = c.transform().scale();
    float px = size * sc;
    // textSize and textMask each lock gFontMutex, which is not recursive, so it must not be held
    // here.
    Vec2 sz = textSize(utf8, px);
    Vec2 anchor = c.transform().apply({x, y});
    float left = anchor.x;
    if (align == Align::Center) left -= sz.x / 2;
    if (align == Align::Right) left -= sz.x;
    Mask m = textMask(utf8, px, left, anchor.y - sz.y / 2, c.width(), c.height());
    // Rounded to whole pixels: a line of 1.5 at scale 2 gives 3, while 0.4 at scale 1 gives 0 and
    // only fills.
    int outline = int(std::lround(style.line * sc));
    if (outline <= 0) {
        c.fillMask(m, style, 0);
        return;
    }
    // The outline comes from the font's own stroked glyphs, placed under the plain ones.
    Mask outer = textMask(utf8, px, left, anchor.y - sz.y / 2, c.width(), c.height(), 1.15f, outline);
    // Both masks need the same line gap, or the outlines of later lines would shift against their
    // fill.
    c.fillMask(unite(m, outer), m, style);
}

} // namespace zk::art
