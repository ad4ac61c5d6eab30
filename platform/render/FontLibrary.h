// The game's one font: a Japanese face found through fontconfig and opened with SDL_ttf at the
// pixel sizes, outlines and weights that texts ask for.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace render {

// No usable Japanese font on this machine; the message says which package to install.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FontFace {
    std::string file;
    long index = 0; // face inside a .ttc collection
};

// Asks fontconfig for "sans-serif:lang=ja" and returns the first candidate that really provides
// Japanese glyphs (fontconfig always answers with *some* font), a proportional one if any is
// (its digits and Latin letters then match the kana's look). Throws FontError when none does.
FontFace findJapaneseFont();
// Whether the face sets narrow letters narrower than wide ones (not a fixed-width face).
bool isProportional(const FontFace& face);
// Whether the face opens and has glyphs for a hiragana, a kanji and a katakana.
bool coversJapanese(const FontFace& face);

class FontLibrary {
  public:
    explicit FontLibrary(FontFace face);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library of the Japanese font, shared by everyone who holds it (opened again once all
    // holders let go). Throws FontError.
    static std::shared_ptr<FontLibrary> shared();

    const FontFace& face() const { return face_; }
    // The font at a pixel size (em height), with an outline of `outline` pixels and synthetic
    // bold. Kept open until trim() closes it; never null (throws FontError).
    TTF_Font* font(int pixelSize, int outline = 0, bool bold = false);
    // Closes all but the `keep` fonts used most recently (each open size holds a third of a MiB
    // of the face's tables and glyphs). Only between uses: no pointer from font() may be held
    // across the call.
    void trim(size_t keep);
    size_t openFonts();

  private:
    struct Open {
        TTF_Font* font;
        long lastUsed;
    };
    FontFace face_;
    std::mutex mutex_;
    std::map<std::tuple<int, int, bool>, Open> fonts_;
    long uses_ = 0;
};

} // namespace render
