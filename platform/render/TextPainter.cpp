/*
 * Turns a styled string into one ARGB surface cropped to the bounds of its visible runs. The
 * engine parses the text and breaks it into lines, which are then measured again with the fonts
 * that draw them, so alignment follows the real widths. Visible runs are rendered in white as
 * separate pieces, fill and optional outline. Once all are placed, their bounds size the output
 * and they are tinted and blended into it.
 */
#include "platform/render/TextPainter.h"

#include "engine/RichText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

// The surface belongs to the list in paint(), which frees it through release(); copying a Piece
// copies only the pointer.
struct Piece {
    SDL_Surface* glyphs = nullptr; // white text, alpha = coverage
    eng::Color tint;
    float x = 0, y = 0;
    bool outline = false; // outlines go under every fill of the text
};

// Takes over s: the caller goes on with the returned surface only, since s is freed when a
// conversion was needed. Null input and a failed conversion both give null, so one check covers
// them.
SDL_Surface* toArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// Straight-alpha "over" of a white coverage picture tinted by `tint` onto `dst`. SDL's own blit
// darkens the edges of anti-aliased glyphs on a transparent target, hence this loop.
void compositeOver(SDL_Surface* dst, const SDL_Surface* src, int ox, int oy, eng::Color tint) {
    for (int y = 0; y < src->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst->h) continue;
        auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 s = srow[x];
            float sa = ((s >> 24) & 0xFF) / 255.0f * tint.a;
            if (sa <= 0) continue;
            float sr = ((s >> 16) & 0xFF) / 255.0f * tint.r, sg = ((s >> 8) & 0xFF) / 255.0f * tint.g,
                  sb = (s & 0xFF) / 255.0f * tint.b;
            Uint32 d = drow[dx];
            float da = ((d >> 24) & 0xFF) / 255.0f;
            float dr = ((d >> 16) & 0xFF) / 255.0f, dg = ((d >> 8) & 0xFF) / 255.0f, db = (d & 0xFF) / 255.0f;
            // On an empty target da is 0, so oa equals sa and mix() returns the tinted colour
            // unchanged. White at sa 0.5 over opaque black gives oa 1 and channels of 0.5, stored
            // as 128. Pixels with no coverage were skipped above, which keeps oa above zero for
            // the division.
            float oa = sa + da * (1 - sa);
            auto mix = [&](float sc, float dc) { return (sc * sa + dc * da * (1 - sa)) / oa; };
            auto byte = [](float v) {
                return static_cast<Uint32>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
            };
            drow[dx] =
                (byte(oa) << 24) | (byte(mix(sr, dr)) << 16) | (byte(mix(sg, dg)) << 8) | byte(mix(sb, db));
        }
    }
}

} // namespace

// Each field that changes the picture has to be copied here: one left at its default would make
// two different texts compare equal.
TextStyle TextStyle::of(const eng::Text& t, eng::Vec2 box) {
    TextStyle s;
    s.text = t.text();
    s.fontSize = t.fontSize;
    s.color = t.textColor;
    s.hAlign = t.hAlign;
    s.vAlign = t.vAlign;
    s.wrap = t.wrap;
    s.lineSpacing = t.lineSpacing;
    s.outlineWidth = t.outlineWidth;
    s.outlineColor = t.outlineColor;
    s.bold = t.bold;
    s.box = box;
    return s;
}

TextPainter::TextPainter(std::shared_ptr<FontLibrary> fonts) : fonts_(fonts), measurer_(std::move(fonts)) {}

TextPicture TextPainter::paint(const TextStyle& st) {
    if (st.text.empty() || st.fontSize <= 0) return {};
    auto runs = eng::parseRichText(st.text, st.fontSize);
    auto lines = eng::layoutText(runs, st.fontSize, st.wrap ? st.box.x : 0, measurer_, st.lineSpacing);
    const int outline = static_cast<int>(std::lround(std::max(0.0f, st.outlineWidth)));

    float total = 0;
    for (auto& l : lines)
        total += l.height;
    // Text taller than its box gives a negative offset: 300 px of lines centred in a box of 200
    // start at -50 and overflow evenly.
    float top = st.vAlign == eng::VAlign::Top      ? 0
                : st.vAlign == eng::VAlign::Bottom ? st.box.y - total
                                                   : (st.box.y - total) / 2;

    std::vector<Piece> pieces;
    auto release = [&] {
        for (auto& p : pieces)
            SDL_FreeSurface(p.glyphs);
    };
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    float lineTop = top;
    for (auto& line : lines) {
        // Real widths and the tallest font of the line: runs share one baseline.
        struct RunInfo {
            TTF_Font* font;
            std::string utf8;
            int w;
        };
        std::vector<RunInfo> infos;
        float width = 0;
        int ascent = 0, height = 0;
        for (auto& run : line.runs) {
            int px = static_cast<int>(std::lround(st.fontSize * run.sizeScale));
            TTF_Font* f = fonts_->font(px, 0, run.bold || st.bold);
            std::string utf8 = eng::u32ToUtf8(run.text);
            int w = 0, h = 0;
            TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
            infos.push_back({f, utf8, w});
            width += w;
            ascent = std::max(ascent, TTF_FontAscent(f));
            height = std::max(height, TTF_FontHeight(f));
        }
        float x = st.hAlign == eng::HAlign::Left    ? 0
                  : st.hAlign == eng::HAlign::Right ? st.box.x - width
                                                    : (st.box.x - width) / 2;
        // The tallest font is centred in the line and its ascent sets the shared baseline. With
        // line height 60, font height 50 and ascent 40 the baseline is 45 below the line's top,
        // and a smaller run of ascent 20 starts at 25.
        float baseline = lineTop + (line.height - height) / 2 + ascent;
        for (size_t i = 0; i < infos.size(); ++i) {
            const auto& run = line.runs[i];
            auto& info = infos[i];
            // Blank runs get no piece, but their width still moves x below, so the runs after them
            // stay in place.
            bool blank = info.utf8.find_first_not_of(" \t\u3000") == std::string::npos;
            if (!blank) {
                float y = baseline - TTF_FontAscent(info.font);
                eng::Color c = run.color.value_or(st.color);
                int px = static_cast<int>(std::lround(st.fontSize * run.sizeScale));
                const SDL_Color white{255, 255, 255, 255};
                if (outline > 0) {
                    TTF_Font* of = fonts_->font(px, outline, run.bold || st.bold);
                    if (SDL_Surface* s = toArgb(TTF_RenderUTF8_Blended(of, info.utf8.c_str(), white))) {
                        // An outlined glyph grows by the outline on every side, so it is shifted
                        // up and left to stay centred behind its fill. Its alpha is multiplied by
                        // the run's, so a translucent run has an equally faded outline.
                        pieces.push_back({s,
                                          {st.outlineColor.r, st.outlineColor.g, st.outlineColor.b,
                                           st.outlineColor.a * c.a},
                                          x - outline,
                                          y - outline,
                                          true});
                    }
                }
                if (SDL_Surface* s = toArgb(TTF_RenderUTF8_Blended(info.font, info.utf8.c_str(), white)))
                    pieces.push_back({s, c, x, y});
            }
            x += info.w;
        }
        lineTop += line.height;
    }
    for (auto& p : pieces) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + p.glyphs->w);
        maxY = std::max(maxY, p.y + p.glyphs->h);
    }
    if (pieces.empty()) return {};
    // The origin is floored before the size is taken, so the picture sits on whole pixels and
    // rounded pieces still fit: from 10.5 to 30.5 the origin is 10 and the width 21.
    minX = std::floor(minX);
    minY = std::floor(minY);
    int w = static_cast<int>(std::ceil(maxX - minX)), h = static_cast<int>(std::ceil(maxY - minY));
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        release();
        return {};
    }
    SDL_FillRect(out, nullptr, 0);
    SDL_LockSurface(out);
    // Two passes over the whole text keep one run's outline from covering a neighbour's fill.
    for (bool outlinePass : {true, false})
        for (auto& p : pieces)
            if (p.outline == outlinePass)
                compositeOver(out, p.glyphs, static_cast<int>(std::lround(p.x - minX)),
                              static_cast<int>(std::lround(p.y - minY)), p.tint);
    SDL_UnlockSurface(out);
    release();
    return {out, minX, minY};
}

} // namespace render
