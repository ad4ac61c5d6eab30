/*
 * Picks one font face that can show Japanese and hands out opened sizes of it. findJapaneseFont
 * chooses the face, testing candidates with coversJapanese and isProportional; shared() builds a
 * FontLibrary around the result. The library then opens each combination of size, outline and
 * weight on first request and keeps it in a map until trim or the destructor closes it. One mutex
 * guards the map and the use counter that orders entries by age.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <optional>
#include <vector>

namespace render {

namespace {

constexpr const char* kPattern = "sans-serif:lang=ja";
#ifdef __EMSCRIPTEN__
constexpr const char* kWebFontFile = "/fonts/game.ttf";
#endif
// A hiragana, a kanji and a katakana: a face that lacks any of them cannot show the game.
constexpr Uint32 kProbe[] = {0x3042 /* あ */, 0x6F22 /* 漢 */, 0x30AB /* カ */};

std::string noFontMessage(const std::string& detail) {
    return "no Japanese font found (" + detail + "). Zarvok needs a font for \"" + kPattern +
           "\" that has Japanese glyphs; install the package fonts-vlgothic (apt-get install fonts-vlgothic)";
}

// SDL_ttf counts its TTF_Init calls, so this brief hold can nest with a living FontLibrary: the
// matching TTF_Quit only lowers the count. It lets the face tests run before any library exists.
struct TtfUser {
    TtfUser() {
        if (TTF_Init() != 0) throw FontError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
    ~TtfUser() { TTF_Quit(); }
};

} // namespace

bool coversJapanese(const FontFace& face) {
    TtfUser ttf;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), 16, face.index);
    if (!f) return false;
    bool ok = std::all_of(std::begin(kProbe), std::end(kProbe),
                          [&](Uint32 c) { return TTF_GlyphIsProvided32(f, c) != 0; });
    TTF_CloseFont(f);
    return ok;
}

bool isProportional(const FontFace& face) {
    TtfUser ttf;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), 32, face.index);
    if (!f) return false;
    int narrow = 0, wide = 0;
    // Compares how far "i" and "M" move the pen; equal advances mean a fixed-width face. If either
    // cannot be measured, the face counts as not proportional.
    bool ok = TTF_GlyphMetrics32(f, 'i', nullptr, nullptr, nullptr, nullptr, &narrow) == 0 &&
              TTF_GlyphMetrics32(f, 'M', nullptr, nullptr, nullptr, nullptr, &wide) == 0;
    TTF_CloseFont(f);
    return ok && narrow != wide;
}

#ifdef __EMSCRIPTEN__
// The browser build carries its font in the page's files (no fontconfig there).
FontFace findJapaneseFont() {
    FontFace face{kWebFontFile, 0};
    if (!coversJapanese(face)) throw FontError(noFontMessage(std::string("cannot open ") + kWebFontFile));
    return face;
}
#else
FontFace findJapaneseFont() {
    if (!FcInit()) throw FontError(noFontMessage("fontconfig cannot start"));
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(kPattern));
    if (!pat) throw FontError(noFontMessage("bad fontconfig pattern"));
    // The configuration's substitutions and the defaults must be applied to the pattern before
    // sorting, or the match ignores the system's font preferences.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
    FcPatternDestroy(pat);
    if (!set) throw FontError(noFontMessage("fontconfig lists no fonts"));
    // The first proportional face that covers Japanese, else the first that covers it: one
    // family for every text, whose digits and Latin letters are set as proportionally as its kana.
    std::optional<FontFace> found, fixedWidth;
    int tried = 0;
    for (int i = 0; i < set->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        int index = 0;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        // fontconfig's own coverage data lets most candidates be skipped without opening them.
        FcCharSet* cs = nullptr;
        // Only a face whose listed coverage lacks a probe character is skipped here; one without
        // coverage data goes on to be opened and tested.
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
            !std::all_of(std::begin(kProbe), std::end(kProbe),
                         [&](Uint32 c) { return FcCharSetHasChar(cs, c); }))
            continue;
        // Counts faces that passed the coverage data, so the final error can tell "none listed"
        // from "none really had the glyphs".
        ++tried;
        FontFace face{reinterpret_cast<const char*>(file), index};
        if (!coversJapanese(face)) continue;
        // A proportional face ends the loop through its condition, while a fixed-width one is only
        // remembered, so a later proportional face still wins.
        if (isProportional(face))
            found = face;
        else if (!fixedWidth)
            fixedWidth = face;
    }
    // The file names belong to this set; FontFace holds its own string copies, so the chosen face
    // outlives it.
    FcFontSetDestroy(set);
    if (!found) found = fixedWidth;
    if (!found)
        throw FontError(
            noFontMessage(tried ? "the candidate fonts lack Japanese glyphs" : "no candidate font"));
    return *found;
}
#endif

FontLibrary::FontLibrary(FontFace face) : face_(std::move(face)) {
    if (TTF_Init() != 0) throw FontError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f.font);
    TTF_Quit();
}

std::shared_ptr<FontLibrary> FontLibrary::shared() {
    static std::mutex m;
    static std::weak_ptr<FontLibrary> cached;
    // Held during the whole font search, so callers arriving together wait and share one library
    // instead of each building their own.
    std::lock_guard<std::mutex> lock(m);
    if (auto lib = cached.lock()) return lib;
    auto lib = std::make_shared<FontLibrary>(findJapaneseFont());
    cached = lib;
    return lib;
}

TTF_Font* FontLibrary::font(int pixelSize, int outline, bool bold) {
    // Clamping comes before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 2000);
    outline = std::clamp(outline, 0, 200);
    std::lock_guard<std::mutex> lock(mutex_);
    auto key = std::make_tuple(pixelSize, outline, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = ++uses_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFontIndex(face_.file.c_str(), pixelSize, face_.index);
    if (!f) throw FontError("cannot open font " + face_.file + ": " + TTF_GetError());
    // Outline and style are set on the opened font itself, which is why both are part of the key:
    // changing them on a shared font would alter other texts.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_[key] = Open{f, ++uses_};
    return f;
}

void FontLibrary::trim(size_t keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fonts_.size() <= keep) return;
    std::vector<long> uses;
    for (auto& [key, f] : fonts_)
        uses.push_back(f.lastUsed);
    // Puts the keep-th newest use in its sorted place. With uses 3, 9, 5, 7 and keep 2 that is 7,
    // so the fonts last used at 3 and 5 are closed. The early return above keeps the offset within
    // the vector.
    std::nth_element(uses.begin(), uses.end() - static_cast<long>(keep), uses.end());
    // With keep 0 there is no such element; a limit above every use closes all fonts.
    long oldestKept = keep ? *(uses.end() - static_cast<long>(keep)) : uses_ + 1;
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastUsed < oldestKept) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t FontLibrary::openFonts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fonts_.size();
}

} // namespace render
