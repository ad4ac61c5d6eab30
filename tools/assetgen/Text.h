// Japanese labels for pictures: text rendered through SDL_ttf into coverage masks.
#pragma once

#include "platform/render/FontLibrary.h"
#include "tools/assetgen/Canvas.h"

#include <string>

namespace zk::art {

enum class Align { Left, Center, Right };

// The face of every label: the game's Japanese font (render::findJapaneseFont), found once.
// Throws render::FontError when the machine has none.
render::FontFace labelFont();

// Coverage of `utf8` at pixel size `px` (bold), with its top-left corner at (x, y) in picture
// coordinates. Lines are split at '\n'. Thread-safe.
// With `outline` > 0 the glyphs are stroked that many pixels wider (their outline form), and
// the mask grows by `outline` on every side of the same (x, y).
Mask textMask(const std::string& utf8, float px, float x, float y, int canvasW, int canvasH,
              float lineGap = 1.15f, int outline = 0);
// Width and height in pixels that textMask would cover.
Vec2 textSize(const std::string& utf8, float px, float lineGap = 1.15f);

// Closes the fonts (at the end of a run, so that leak checkers see nothing left open).
void closeFonts();

// Draws a label anchored at (x, y): horizontally by `align`, vertically centred on y.
// Size and position are in local units of the canvas transform.
void drawText(Canvas& c, const std::string& utf8, float x, float y, float size, const Style& style,
              Align align = Align::Center);

} // namespace zk::art
