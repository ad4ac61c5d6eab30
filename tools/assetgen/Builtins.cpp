/*
 * Ties name keys to drawing functions in one table, and supplies the small Style and Color
 * builders that set fill, outline and shadow. The builders work by value: solidStyle and gradStyle
 * pass through lined, and withShadow adds a shadow to a finished Style and hands back the copy.
 */
#include "tools/assetgen/Art.h"

namespace zk::art {

const std::map<std::string, Builtin>& builtins() {
    static const std::map<std::string, Builtin> all = {
        {"chara", drawChara},
        {"cutin", drawCutin},
        {"creature", drawCreature},
        {"weapon", drawWeapon},
        {"weaponaura", drawWeaponAura},
        {"weakicon", drawWeakIcon},
        {"strategy", drawStrategy},
        {"scenery", drawScenery},
        {"map", drawRegionMap},
        {"japan", drawJapan},
        {"storybg", drawStoryBackground},
        {"comic", drawComic},
        {"opening", drawOpening},
        {"spark", drawSpark},
        {"gacha", drawGacha},
        {"icon", drawIcon},
    };
    return all;
}

Style lined(const Paint& fill, float line, Color lineColor) {
    Style s;
    s.fill = fill;
    s.line = line;
    s.lineColor = lineColor;
    return s;
}
Style solidStyle(Color fill, float line, Color lineColor) {
    return lined(Paint::solid(fill), line, lineColor);
}
Style gradStyle(Color top, Color bottom, float line, Color lineColor) {
    return lined(Paint::vertical(top, bottom), line, lineColor);
}
Style withShadow(Style s, float dy, float blur, float alpha) {
    s.shadow.on = true;
    s.shadow.offset = {0, dy};
    s.shadow.blur = blur;
    s.shadow.color = {0.1f, 0.05f, 0.1f, alpha};
    return s;
}
// Keeps 28% of each channel and lifts red by 0.06, so white gives a warm 0.34, 0.28, 0.28; the
// result is opaque even for a translucent colour.
Color inkOf(Color c) {
    Color k = darken(c, 0.72f);
    k.r = std::min(1.0f, k.r + 0.06f);
    k.a = 1;
    return k;
}

} // namespace zk::art
