// Draws a text widget's rich text into a picture with SDL_ttf: the engine's rich-text parser
// and line layout with the real font's metrics, alignment in the node's box, colour and size
// runs, outline and bold.
#pragma once

#include "engine/Math.h"
#include "engine/Widgets.h"
#include "platform/render/TtfTextMeasurer.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace render {

// Everything that changes the picture of a text (its cache key). The node's tint and alpha are
// not part of it: they are applied when the picture is drawn.
struct TextStyle {
    std::string text;
    float fontSize = 40;
    eng::Color color;
    eng::HAlign hAlign = eng::HAlign::Center;
    eng::VAlign vAlign = eng::VAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1;
    float outlineWidth = 0;
    eng::Color outlineColor;
    bool bold = false;
    eng::Vec2 box; // the node's size (unscaled)
    bool operator==(const TextStyle&) const = default;
    static TextStyle of(const eng::Text& text, eng::Vec2 box);
};

// A painted text: an ARGB picture owned by the holder, placed at (x, y) from the top-left of the
// box (pixels, y down). Surface is null when there is nothing to draw.
struct TextPicture {
    SDL_Surface* surface = nullptr;
    float x = 0, y = 0;
};

class TextPainter {
  public:
    explicit TextPainter(std::shared_ptr<FontLibrary> fonts);
    TextPicture paint(const TextStyle& style);
    const TtfTextMeasurer& measurer() const { return measurer_; }
    FontLibrary& fonts() { return *fonts_; }

  private:
    std::shared_ptr<FontLibrary> fonts_;
    TtfTextMeasurer measurer_;
};

} // namespace render
