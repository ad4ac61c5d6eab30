// The built-in drawers behind `draw KIND ...` in picture recipes, and shared drawing helpers.
#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Painter.h"

namespace zk::art {

// Characters: pelka, milte, suzune, nekoko, rokona, pitan, tv (art/Characters.cpp).
void drawChara(Canvas& c, const Args& a);
void drawCutin(Canvas& c, const Args& a);
// Enemies and bosses (art/Creatures.cpp).
void drawCreature(Canvas& c, const Args& a);
// Weapons, attribute icons, strategy cards (art/Items.cpp).
void drawWeapon(Canvas& c, const Args& a);
void drawWeaponAura(Canvas& c, const Args& a);
void drawWeakIcon(Canvas& c, const Args& a);
void drawStrategy(Canvas& c, const Args& a);
// Places: battle scenery layers, region maps, story backgrounds, loading comics (art/Places.cpp).
void drawScenery(Canvas& c, const Args& a);
void drawRegionMap(Canvas& c, const Args& a);
void drawStoryBackground(Canvas& c, const Args& a);
void drawComic(Canvas& c, const Args& a);
void drawOpening(Canvas& c, const Args& a);
void drawJapan(Canvas& c, const Args& a);
// Effects and small things (art/Effects.cpp).
void drawSpark(Canvas& c, const Args& a);
void drawGacha(Canvas& c, const Args& a);
void drawIcon(Canvas& c, const Args& a);

// A character in unit space (feet at (x, y), about 200 units tall before `scale`).
void drawCharacterAt(Canvas& c, const std::string& who, const std::string& pose, int face, float x, float y,
                     float scale, bool front);
Color characterColor(const std::string& who);
// White pictogram of an attribute 1..20 in a box of radius 40 around the origin.
void drawAttrSymbol(Canvas& c, int id);

// Helpers shared by the drawers.
// A fill with an outline of `line` units (0: none) in `lineColor`.
Style lined(const Paint& fill, float line, Color lineColor);
Style solidStyle(Color fill, float line = 0, Color lineColor = {0.2f, 0.12f, 0.12f, 1});
Style gradStyle(Color top, Color bottom, float line = 0, Color lineColor = {0.2f, 0.12f, 0.12f, 1});
Style withShadow(Style s, float dy = 6, float blur = 8, float alpha = 0.3f);
// Outline colour used for every character and creature: a dark, warm version of the fill.
Color inkOf(Color c);

} // namespace zk::art
