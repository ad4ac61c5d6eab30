// Places: the three scrolling battle layers, the region maps, story backgrounds, the four-panel
// loading comics and the tall opening picture.
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Text.h"
#include "tools/assetgen/art/Geography.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zk::art {

namespace {

// Paints complete backdrops from back to front, mixing fractions of the canvas size with fixed
// pixel measures. Small helpers for sky, clouds, hills and buildings make up the battle layers,
// and the story backgrounds reuse them. Random details come from generators with a fixed seed or
// one made from the picture's number, so a changed or added draw moves the details drawn after it.
// The region maps share drawRegionMapLayers, which takes the prefecture outlines if it can, else
// land grown around the area tiles, else a rough outline. The opening borrows the map of the whole
// country.
constexpr float kPi = 3.14159265f;

Style flat(Color c) {
    Style s;
    s.fill = Paint::solid(c);
    return s;
}
Style inked(Color c, float line = 3) {
    Style s = lined(Paint::vertical(lighten(c, 0.12f), darken(c, 0.12f)), line, inkOf(c));
    return s;
}

// Draws `f(x)` at x, x - W and x + W so that a layer tiles horizontally without a seam.
template <class F> void wrapped(float W, float x, F f) {
    // With W = 1000 a cloud at x 980 is also drawn at -20 and 1980, and the copy at -20 shows what
    // the right edge cut off. Because f runs three times, random values that the copies must share
    // have to be drawn before the call.
    f(x);
    f(x - W);
    f(x + W);
}

struct Sky {
    Color top, bottom;
};

void sky(Canvas& c, Sky s) {
    Path p;
    p.rect(0, 0, float(c.width()), float(c.height()));
    c.fill(p, Paint::vertical(s.top, s.bottom));
}

void cloud(Canvas& c, float x, float y, float s, Color col) {
    Path p;
    // The given point is the centre of the left puff, not of the cloud, which reaches from x - 30s
    // to x + 104s. The rounded bar fills the gaps between the puffs and gives a flat underside.
    p.circle({x, y}, 30 * s).circle({x + 34 * s, y - 14 * s}, 38 * s).circle({x + 74 * s, y}, 30 * s);
    p.roundRect(x - 20 * s, y - 4 * s, 120 * s, 34 * s, 17 * s);
    Style st = flat(col);
    st.shadow.on = true;
    st.shadow.offset = {0, 6 * s};
    st.shadow.blur = 6;
    st.shadow.color = withAlpha(darken(col, 0.4f), 0.25f);
    c.fill(p, st);
}

// A row of rounded hills across the whole width (tiles seamlessly: periods divide W).
void hills(Canvas& c, float baseY, float amp, int waves, Color col, float phase, bool outline = true) {
    float W = float(c.width()), H = float(c.height());
    std::vector<Vec2> pts;
    int n = 96;
    for (int i = 0; i <= n; ++i) {
        float x = W * i / n;
        // An int number of waves makes the first and last point share one height, since both
        // sines, t and 2t, go through whole periods across W. That is what lets the ridge tile;
        // phase merely shifts it sideways.
        float t = float(i) / n * waves * 2 * kPi + phase;
        // The weights 0.6 and 0.4 add up to 1, so the ridge stays within amp of baseY: base 400
        // with amp 60 keeps it between 340 and 460.
        float y = baseY - amp * (0.6f * std::sin(t) + 0.4f * std::sin(2 * t + 1.3f));
        pts.push_back({x, y});
    }
    // The two lower corners close the ridge into an area that fills everything down to the bottom
    // edge, so hills also hide what was painted there before.
    pts.push_back({W, H});
    pts.push_back({0, H});
    Path p;
    p.polygon(pts);
    Style s;
    s.fill = Paint::vertical(lighten(col, 0.1f), darken(col, 0.2f));
    if (outline) {
        s.line = 3;
        s.lineColor = darken(col, 0.45f);
    }
    c.fill(p, s);
}

// The wall stands on baseY with its left edge at x. Windows start 10 units in and repeat every 22,
// so a wall of 100 gets columns at 10, 32, 54 and 76, the last ending at 86. Each window takes one
// random draw, so the size of one building changes the windows of the next.
void building(Canvas& c, float x, float w, float h, float baseY, Color col, bool lit, Rng& r) {
    Path p;
    p.rect(x, baseY - h, w, h);
    c.fill(p, inked(col, 2.5f));
    for (float wy = baseY - h + 14; wy < baseY - 20; wy += 26)
        for (float wx = x + 10; wx < x + w - 14; wx += 22) {
            Path win;
            win.rect(wx, wy, 10, 12);
            // At night about 70% of the windows glow; by day about a quarter show a pale
            // reflection and the others stay dark.
            bool on = lit ? r.chance(0.7f) : r.chance(0.25f);
            c.fill(win, on ? (lit ? hex("#ffe27a") : hex("#dff4ff")) : darken(col, 0.25f));
        }
}

// The cave is painted completely in its own branch and returns. The other codes share one order:
// sky, stars and moon or a sun, clouds, land, falling snow. Later parts cover earlier ones, so the
// order sets what is in front.
void backLayer(Canvas& c, int code) {
    float W = float(c.width()), H = float(c.height());
    Rng r(uint64_t(code) * 101);
    // The flags combine: 5 is a sunset over a town, 6 snow over a town, 12 a town at night. A code
    // that sets none of them, such as 1, gives a clear day in open country.
    bool sunset = code == 2 || code == 5, snow = code == 3 || code == 6, night = code == 11 || code == 12;
    bool town = (code >= 4 && code <= 6) || code == 12, cave = code == 7;
    if (cave) {
        sky(c, {hex("#2a1a3a"), hex("#4a3050")});
        for (int i = 0; i < 9; ++i) {
            // The first spike is centred at 40 and is 50 wide to each side, so it crosses the left
            // edge by 10 units; the wrapped copy draws that piece at the right edge.
            float x = W * i / 9 + 40;
            wrapped(W, x, [&](float xx) {
                Path st;
                st.polygon({{xx - 50, 0}, {xx + 50, 0}, {xx, 140 + (i % 3) * 60.0f}});
                c.fill(st, inked(hex("#5a4068")));
            });
        }
        hills(c, H * 0.44f, 60, 3, hex("#3a2848"), 0.7f);
        for (int i = 0; i < 7; ++i) {
            float x = W * i / 7 + 80, y = H * 0.42f + (i % 2) * 40.0f;
            wrapped(W, x, [&](float xx) {
                Path cr;
                cr.polygon({{xx, y - 60}, {xx + 18, y}, {xx, y + 10}, {xx - 18, y}});
                Style cs = inked(i % 2 ? hex("#7af0ff") : hex("#ff8ae0"), 2.5f);
                cs.gloss = 0.4f;
                c.fill(cr, cs);
                Path glow;
                glow.circle({xx, y - 20}, 40);
                // The glow is laid over the finished crystal, so it tints the crystal as well as
                // the rock around it.
                c.composite(blurred(c.maskOf(glow), 18, c.width(), c.height()),
                            withAlpha(i % 2 ? hex("#7af0ff") : hex("#ff8ae0"), 0.25f));
            });
        }
        return;
    }
    Sky s = night    ? Sky{hex("#0e1640"), hex("#3a3a7a")}
            : sunset ? Sky{hex("#ff8a5a"), hex("#ffd28a")}
            : snow   ? Sky{hex("#b8d0e8"), hex("#eef6ff")}
                     : Sky{hex("#4ab0ff"), hex("#c8ecff")};
    sky(c, s);
    if (night) {
        for (int i = 0; i < 80; ++i) {
            Path st;
            float x = r.uniform(0, W), y = r.uniform(0, H * 0.55f), rad = r.uniform(1.5f, 4);
            st.star({x, y}, rad * 2, rad * 0.8f, 4);
            c.fill(st, withAlpha(hex("#fff6c8"), r.uniform(0.5f, 1)));
        }
        Path moon;
        moon.circle({W * 0.72f, H * 0.18f}, 60);
        c.composite(blurred(c.maskOf(moon), 30, c.width(), c.height()), withAlpha(hex("#fff6c8"), 0.5f));
        c.fill(moon, inked(hex("#fff2b0"), 0));
        Path bite;
        bite.circle({W * 0.72f + 28, H * 0.18f - 14}, 50);
        // The crescent is made by darkening part of the full moon. The intersection keeps the dark
        // disc, shifted right and up, inside the moon; without it the disc would also cut into the
        // glow.
        c.composite(intersect(c.maskOf(bite), c.maskOf(moon)), withAlpha(hex("#1a2050"), 0.85f));
    } else if (sunset) {
        Path sun;
        sun.circle({W * 0.3f, H * 0.42f}, 90);
        c.composite(blurred(c.maskOf(sun), 40, c.width(), c.height()), withAlpha(hex("#fff2a0"), 0.6f));
        c.fill(sun, Paint::vertical(hex("#fff6b0"), hex("#ffb040")));
    } else {
        Path sun;
        sun.circle({W * 0.82f, H * 0.14f}, 56);
        c.composite(blurred(c.maskOf(sun), 30, c.width(), c.height()), withAlpha(hex("#ffffff"), 0.6f));
        c.fill(sun, Paint::radial(hex("#ffffff"), hex("#fff2a0")));
    }
    Color cloudC = night ? hex("#4a4a8a") : sunset ? hex("#ffe0c8") : hex("#ffffff");
    for (int i = 0; i < 5; ++i) {
        // Position and size are drawn before wrapped(), so its three copies of a cloud are alike.
        // There is one cloud per fifth of the width, moved by up to 80.
        float x = W * i / 5 + r.uniform(0, 80), y = r.uniform(H * 0.08f, H * 0.35f),
              sc = r.uniform(0.8f, 1.4f);
        wrapped(W, x, [&](float xx) { cloud(c, xx, y, sc, cloudC); });
    }
    Color far = night ? hex("#2a2a5a") : sunset ? hex("#a05a8a") : snow ? hex("#c8d8f0") : hex("#8ac8a0");
    Color near = night ? hex("#1e3a3a") : sunset ? hex("#6a3a6a") : snow ? hex("#e8f0ff") : hex("#5ab06a");
    if (town) {
        hills(c, H * 0.6f, 40, 2, far, 0.3f, false);
        Color bc = night ? hex("#3a3a6a") : sunset ? hex("#b06a7a") : snow ? hex("#9aa8c8") : hex("#8a9ac8");
        float x = 0;
        while (x < W) {
            float w = r.uniform(70, 130), h = r.uniform(160, 360);
            // Trims the last building at the right edge, so no wall is cut through by the seam:
            // with W = 1000, x = 940 and w = 100 it becomes 60 wide.
            if (x + w > W) w = W - x;
            building(c, x, w, h, H * 0.82f, mix(bc, hex("#ffffff"), r.uniform(0, 0.2f)), night, r);
            x += w;
        }
    } else {
        // Distant mountains, then rolling hills.
        std::vector<Vec2> pts;
        // Even points are valleys at 0.58 H and odd ones are peaks. Four peaks give points 0 to 8,
        // and both ends are valleys of equal height, so the range tiles.
        int peaks = 4;
        for (int i = 0; i <= peaks * 2; ++i) {
            float x = W * i / (peaks * 2);
            float y = (i % 2) ? H * 0.34f + r.uniform(-30, 40) : H * 0.58f;
            pts.push_back({x, y});
        }
        pts.push_back({W, H});
        pts.push_back({0, H});
        Path m;
        m.polygon(pts);
        c.fill(m, Paint::vertical(lighten(far, 0.2f), far));
        // Peaks are the odd entries 1, 3, 5 and 7 of pts. The two corners were appended behind
        // them, at 9 and 10, so these indices still hold. At night the caps are left out.
        if (!night)
            for (int i = 1; i <= peaks * 2; i += 2) {
                Vec2 top = pts[i];
                Path capP;
                capP.polygon({top,
                              {top.x + 40, top.y + 50},
                              {top.x + 14, top.y + 40},
                              {top.x, top.y + 54},
                              {top.x - 16, top.y + 40},
                              {top.x - 40, top.y + 50}});
                c.fill(capP, withAlpha(hex("#ffffff"), snow ? 1.0f : 0.85f));
            }
        hills(c, H * 0.68f, 26, 3, near, 1.1f, false);
    }
    // Painted last, so the flakes fall in front of the land and the buildings.
    if (snow)
        for (int i = 0; i < 120; ++i) {
            Path f;
            f.circle({r.uniform(0, W), r.uniform(0, H)}, r.uniform(2, 5));
            c.fill(f, withAlpha(hex("#ffffff"), 0.85f));
        }
}

// Code 2 paints sea and sand and returns. The others share one meadow with a path and differ in
// colour: 3 is snow, 11 is night, and each other code is green.
void groundLayer(Canvas& c, int code) {
    float W = float(c.width()), H = float(c.height());
    Rng r(uint64_t(code) * 307);
    // The horizon, at 58% of the height. The sea, the path and the grass are all placed relative
    // to it.
    float top = H * 0.58f;
    if (code == 2) {
        // Sea at the horizon, then sand (the sea and cave stages).
        Path sea;
        sea.rect(0, top - 40, W, 120);
        c.fill(sea, Paint::vertical(hex("#3ab0e8"), hex("#7ad8ff")));
        for (int i = 0; i < 14; ++i) {
            float x = W * i / 14;
            Path w;
            w.smoothOpen({{x, top + 10}, {x + 20, top + 2}, {x + 40, top + 10}});
            c.stroke(w, 3, withAlpha(hex("#ffffff"), 0.8f));
        }
        hills(c, top + 90, 10, 4, hex("#f0d8a0"), 0.4f);
        for (int i = 0; i < 30; ++i) {
            float x = r.uniform(0, W), y = r.uniform(top + 130, H);
            wrapped(W, x, [&](float xx) {
                Path d;
                d.ellipse({xx, y}, r.uniform(4, 10), 3);
                c.fill(d, withAlpha(hex("#c8a868"), 0.6f));
            });
        }
        return;
    }
    Color col = code == 3 ? hex("#f4f8ff") : code == 11 ? hex("#2a5a4a") : hex("#7ad06a");
    hills(c, top, 14, 3, col, 0.2f);
    // A walking path across the layer.
    Color pathC = code == 3 ? hex("#d8e4f4") : code == 11 ? hex("#4a5a5a") : hex("#e8d098");
    Path road;
    road.rect(0, top + 110, W, 120);
    Style rs;
    rs.fill = Paint::vertical(lighten(pathC, 0.1f), darken(pathC, 0.1f));
    c.fill(road, rs);
    for (int side : {0, 1}) {
        Path edge;
        edge.rect(0, top + 110 + side * 116.0f, W, 5);
        c.fill(edge, darken(pathC, 0.25f));
    }
    for (int i = 0; i < 40; ++i) {
        float x = r.uniform(0, W), y = r.uniform(top + 20, H);
        // Leaves out tufts on the path, which covers 110 to 230 below the horizon, with 6 units to
        // spare on both sides. Both random values are already taken by then, so a skipped tuft
        // does not move the later ones.
        if (y > top + 104 && y < top + 236) continue;
        wrapped(W, x, [&](float xx) {
            Path t;
            t.polygon({{xx - 6, y}, {xx - 2, y - 14}, {xx, y - 4}, {xx + 3, y - 16}, {xx + 6, y}});
            c.fill(t, darken(col, 0.22f));
        });
    }
}

// Seven bushes stand along the bottom edge, each drawn with its flowers or snow inside one
// wrapped() call so that the decoration is repeated together with the bush.
void frontLayer(Canvas& c, int code) {
    float W = float(c.width()), H = float(c.height());
    Rng r(uint64_t(code) * 911);
    Color bush = code == 2 ? hex("#eaf2ff") : code == 11 ? hex("#1e4a3a") : hex("#3aa04a");
    for (int i = 0; i < 7; ++i) {
        float x = W * i / 7 + r.uniform(0, 60), sc = r.uniform(0.8f, 1.3f);
        wrapped(W, x, [&](float xx) {
            Path b;
            float y = H - 20;
            b.circle({xx, y - 40 * sc}, 50 * sc)
                .circle({xx + 50 * sc, y - 60 * sc}, 60 * sc)
                .circle({xx + 100 * sc, y - 36 * sc}, 46 * sc);
            // Joins the three round crowns and reaches below the picture: at the smallest scale,
            // 0.8, it ends at H - 20 + 32 = H + 12, so the outline at the bottom is out of sight.
            b.rect(xx - 40 * sc, y - 40 * sc, 190 * sc, 80 * sc);
            c.fill(b, inked(bush, 4));
            if (code == 1)
                for (int k = 0; k < 3; ++k) {
                    Path f;
                    Vec2 at{xx + k * 40 * sc, y - 70 * sc + k * 10};
                    f.star(at, 10, 5, 5);
                    c.fill(f, k % 2 ? hex("#ffe23a") : hex("#ff8ab8"));
                    Path d;
                    d.circle(at, 3);
                    c.fill(d, hex("#ffffff"));
                }
            if (code == 2) {
                Path cap;
                cap.roundRect(xx - 30 * sc, H - 20 - 100 * sc, 150 * sc, 26 * sc, 13 * sc);
                c.fill(cap, flat(hex("#ffffff")));
            }
        });
    }
}

// ---- region maps ------------------------------------------------------------------------

// Rough outlines of each region in a 1000 x 1000 box (smooth closed curves).
std::vector<std::vector<Vec2>> regionShapes(int region) {
    // The points are meant to be joined by a smooth curve and scaled by the caller. Regions 2, 3,
    // 4 and 6 return a second, separate outline for an island. A number without a case of its own
    // takes the default shape.
    switch (region) {
    case 2: // Kyushu and, below, the southern islands
        return {{{430, 120},
                 {560, 100},
                 {640, 170},
                 {660, 300},
                 {720, 380},
                 {700, 520},
                 {640, 640},
                 {600, 760},
                 {520, 800},
                 {470, 730},
                 {420, 780},
                 {360, 700},
                 {380, 600},
                 {300, 560},
                 {250, 470},
                 {310, 420},
                 {260, 330},
                 {340, 250},
                 {380, 180}},
                {{200, 880}, {240, 860}, {260, 900}, {220, 940}, {180, 920}}};
    case 3: // Chugoku with Shikoku across the Inland Sea
        return {{{80, 330},
                 {220, 250},
                 {400, 230},
                 {600, 200},
                 {800, 180},
                 {920, 230},
                 {900, 330},
                 {760, 400},
                 {600, 430},
                 {420, 470},
                 {260, 500},
                 {140, 480},
                 {70, 420}},
                {{300, 640},
                 {460, 600},
                 {620, 590},
                 {780, 620},
                 {820, 700},
                 {720, 780},
                 {560, 800},
                 {420, 790},
                 {320, 740}}};
    case 4: // Kansai and the Kii peninsula
        return {{{260, 120},
                 {420, 90},
                 {560, 140},
                 {640, 240},
                 {700, 380},
                 {720, 520},
                 {680, 680},
                 {600, 820},
                 {480, 880},
                 {380, 800},
                 {400, 660},
                 {340, 560},
                 {240, 500},
                 {180, 400},
                 {220, 260}},
                {{160, 560}, {200, 540}, {220, 600}, {180, 620}}};
    case 5: // Tokai coast with the Izu peninsula
        return {{{120, 200},
                 {300, 140},
                 {520, 160},
                 {720, 200},
                 {880, 280},
                 {900, 420},
                 {820, 520},
                 {800, 640},
                 {740, 560},
                 {640, 600},
                 {500, 640},
                 {360, 680},
                 {240, 660},
                 {140, 560},
                 {100, 400}}};
    case 6: // Hokuriku along the Sea of Japan, Noto and Sado
        return {{{120, 840},
                 {180, 700},
                 {260, 600},
                 {340, 520},
                 {300, 420},
                 {340, 330},
                 {400, 360},
                 {420, 460},
                 {520, 420},
                 {640, 320},
                 {760, 220},
                 {860, 200},
                 {900, 300},
                 {800, 420},
                 {660, 560},
                 {520, 680},
                 {400, 780},
                 {260, 880}},
                {{700, 100}, {780, 80}, {800, 140}, {730, 170}}};
    case 7: // Hokkaido
        return {{{300, 120},
                 {420, 80},
                 {520, 200},
                 {660, 260},
                 {820, 240},
                 {900, 320},
                 {820, 420},
                 {700, 480},
                 {600, 600},
                 {480, 560},
                 {400, 640},
                 {300, 760},
                 {200, 700},
                 {240, 580},
                 {180, 480},
                 {260, 380},
                 {240, 240}}};
    case 8: // Tohoku
        return {{{380, 60},
                 {520, 40},
                 {600, 100},
                 {640, 220},
                 {700, 360},
                 {720, 520},
                 {680, 680},
                 {620, 820},
                 {520, 940},
                 {400, 900},
                 {360, 760},
                 {320, 600},
                 {300, 440},
                 {320, 280},
                 {300, 160}}};
    case 9: // Kanto and the Boso peninsula
        return {{{200, 160},
                 {400, 100},
                 {600, 120},
                 {760, 200},
                 {820, 340},
                 {860, 500},
                 {780, 640},
                 {700, 760},
                 {620, 700},
                 {600, 580},
                 {520, 600},
                 {420, 640},
                 {300, 600},
                 {200, 480},
                 {160, 320}}};
    case 10: // a very hot invented island
        return {{{240, 260},
                 {420, 180},
                 {620, 200},
                 {780, 300},
                 {820, 480},
                 {740, 660},
                 {560, 760},
                 {360, 740},
                 {220, 620},
                 {180, 440}}};
    default: // 1: the underworld island
        return {{{220, 240},
                 {400, 160},
                 {600, 180},
                 {780, 260},
                 {840, 440},
                 {780, 640},
                 {620, 780},
                 {420, 800},
                 {260, 700},
                 {180, 520}}};
    }
}

// A floor across the picture from y = top, `height` tall, with `lines` stripes of `lineHeight`
// every `step` units from its top edge (tatami edges, planks).
void stripedFloor(Canvas& c, float top, float height, const Paint& paint, int lines, float step,
                  float lineHeight, Color lineColor) {
    // Stripes are not clipped to the floor, so the caller has to choose counts that fit: the
    // tatami call uses 5 stripes at a step of 150, and the last ends 4 * 150 + 8 = 608 below the
    // top.
    float W = float(c.width());
    Path floor;
    floor.rect(0, top, W, height);
    c.fill(floor, paint);
    for (int i = 0; i < lines; ++i) {
        Path stripe;
        stripe.rect(0, top + i * step, W, lineHeight);
        c.fill(stripe, lineColor);
    }
}

} // namespace

// draw scenery layer=front|ground|back code=NNN
void drawScenery(Canvas& c, const Args& a) {
    // Each layer reads the code in its own way: 2 means a sunset for the back layer, a beach for
    // the ground and snowy bushes for the front. An unknown layer name is reported through a.fail.
    std::string layer = a.str("layer", "back");
    int code = a.integer("code", 1);
    if (layer == "back")
        backLayer(c, code);
    else if (layer == "ground")
        groundLayer(c, code);
    else if (layer == "front")
        frontLayer(c, code);
    else
        a.fail("unknown scenery layer '" + layer + "'");
}

namespace {

void compassRose(Canvas& c) {
    c.save();
    // Sits a fixed number of pixels from the upper right corner and does not grow with the canvas.
    c.translate(float(c.width()) - 80, 90);
    Path rose;
    rose.star({0, 0}, 46, 13, 4);
    c.fill(rose, inked(hex("#fff6d8"), 3));
    drawText(c, "N", 0, -62, 26, inked(hex("#ff5a5a"), 3));
    c.restore();
}

// A region of Japan drawn from the prefecture outlines: the region's prefectures in their own
// colours, the neighbouring land muted, sand along every coast, the sea between the islands.
void drawJapanRegion(Canvas& c, const RegionLayout& L, const std::vector<Prefecture>& all, bool labels) {
    float W = float(c.width()), H = float(c.height());
    int w = c.width(), h = c.height();
    // Gathers all rings of a prefecture in one path, so its islands are filled, shaded and
    // outlined together with its main land.
    auto ringsPath = [&](const Prefecture& p, bool viaInset) {
        Path path;
        for (auto& ring : p.rings) {
            std::vector<Vec2> pts;
            for (auto q : ring)
                pts.push_back(viaInset ? L.toPicture(&p, q) : L.toPicture(nullptr, q));
            path.polygon(pts);
        }
        return path;
    };
    const char* fields[6] = {"#9ad878", "#f0c88a", "#7ac8a0", "#e0d27a", "#b8a8e8", "#f0a8a0"};
    // One index for each member, in member order. The count passed here must match the number of
    // entries in fields, because the results index that table.
    std::vector<int> colour = L.colours(6);
    // Runs once for the mainland and, if there is an inset, again for that prefecture alone. All
    // paths are collected before painting, because shadow, beach and coast line belong to the
    // united land and must not follow the borders inside it.
    auto drawLand = [&](bool insetOnly) {
        Mask land;
        // An empty mask of the full picture size, to which the loop adds one prefecture after
        // another.
        land.w = w, land.h = h, land.bx1 = W, land.by1 = H;
        land.a.assign(size_t(w) * h, 0);
        std::vector<std::pair<const Prefecture*, Path>> paths;
        for (auto& p : all) {
            // Prefectures are compared by address, here and in the member search below. The list
            // passed in has to be the very one the layout points into; in a copy no prefecture
            // would be recognised.
            bool viaInset = &p == L.inset;
            if (insetOnly != viaInset) continue;
            Path path = ringsPath(p, viaInset);
            land = unite(land, c.maskOf(path));
            paths.push_back({&p, std::move(path)});
        }
        // Shadow in the sea, then a sandy beach, then the fields.
        c.composite(blurred(shifted(land, {0, 12}), 14, w, h), withAlpha(hex("#0a2a4a"), 0.45f));
        Path beachAll;
        for (auto& [p, path] : paths)
            beachAll.append(path);
        // Half of the 16 wide stroke lies outside the coast and becomes an 8 pixel beach. The
        // inner half is covered by the fields painted next.
        c.composite(unite(land, c.strokeMask(beachAll, 16)), hex("#fff2c8"));
        for (auto& [p, path] : paths) {
            bool member = L.isMember(p);
            // For a prefecture outside the region the search ends at members.size(), which is no
            // valid index into colour; the test of member on the next line keeps it from being
            // used.
            size_t m = size_t(std::find(L.members.begin(), L.members.end(), p) - L.members.begin());
            Color base = member ? hex(fields[colour[m]]) : hex("#c9cfb8");
            Paint paint = Paint::radial(lighten(base, 0.22f), darken(base, 0.08f), {0.45f, 0.4f}, 0.9f);
            c.composite(c.maskOf(path), paint);
        }
        // Borders: white between the region's prefectures, grey elsewhere; a dark coast line.
        for (auto& [p, path] : paths)
            c.composite(c.strokeMask(path, L.isMember(p) ? 5.0f : 3.0f),
                        L.isMember(p) ? withAlpha(hex("#ffffff"), 0.95f) : withAlpha(hex("#8a9080"), 0.8f));
        // Subtracting the land leaves the outer half of the stroke, a 2 pixel line on the sea
        // side. Borders between neighbours vanish here, since both of their sides are land.
        c.composite(subtract(c.strokeMask(beachAll, 4), land), withAlpha(hex("#2a5a3a"), 0.7f));
    };
    drawLand(false);
    // The inset comes after the whole mainland, so its box covers any neighbouring land or sea
    // that lies beneath it.
    if (L.inset) {
        // The inset box: a darker sea, a white frame, its name on a tab.
        Path box;
        box.roundRect(L.insetX, L.insetY, L.insetW, L.insetH, 26);
        Style bs = lined(Paint::vertical(hex("#3aa8e8"), hex("#1a6ab8")), 6, hex("#ffffff"));
        bs.shadow.on = true;
        bs.shadow.offset = {0, 8};
        bs.shadow.blur = 10;
        c.fill(box, bs);
        Path clip;
        // The box shrunk by 4 on each side, with the corner radius reduced from 26 to 22 to match.
        // It keeps the land off the white frame, whose inner half is 3 wide.
        clip.roundRect(L.insetX + 4, L.insetY + 4, L.insetW - 8, L.insetH - 8, 22);
        Canvas layer(w, h);
        // drawLand paints on c through a reference, so exchanging the two canvases redirects it to
        // the empty layer. Meanwhile layer holds the real picture, and the second exchange must
        // follow, or the picture would be lost when layer goes out of scope.
        std::swap(layer, c);
        drawLand(true);
        std::swap(layer, c);
        Mask m = c.maskOf(clip);
        // Clips a copy of the finished inset land, so that shadow and beach also end at the box
        // when the image is laid over the map.
        Canvas masked = layer;
        masked.clipTo(m);
        c.drawImage(masked, 0, 0);
        Style ts = lined(Paint::solid(hex("#ffffff")), 5, hex("#1a4a7a"));
        if (labels) drawText(c, "おきなわ", L.insetX + L.insetW / 2, L.insetY + 34, 30, ts);
    }
    if (!labels) return;
    // Area names under their tiles (the tile itself shows the number).
    auto tiles = L.tilePoints();
    // The points come in member order, so tiles[k] belongs to members[k]. The name is written 78
    // pixels below the tile's centre, which leaves room for the tile itself.
    for (size_t k = 0; k < L.members.size(); ++k) {
        const Prefecture* p = L.members[k];
        Vec2 at = tiles[k];
        Style ts = lined(Paint::solid(hex("#ffffff")), 5, hex("#2a4a2a"));
        drawText(c, p->name, at.x, at.y + 78, 30, ts);
    }
}

// The size of the region pictures: the world master's tile offsets are pixels of them.
constexpr int kRegionMapWidth = 1080, kRegionMapHeight = 1400;

// Separable box blur of an opaque picture, three passes, edges clamped (radius in pixels).
void softened(Canvas& c, int radius) {
    // Three box blurs in a row come close to a Gaussian blur. The four channels are averaged
    // separately and colour is not weighted by alpha, which is why the picture should be opaque.
    int w = c.width(), h = c.height();
    std::vector<uint8_t> px = c.rgba8();
    // The work is done in floats and rounded once at the end, so the six passes do not pile up
    // rounding errors.
    std::vector<float> f(px.begin(), px.end()), line;
    // One routine serves both directions: count samples lie stride apart in f, and neighbouring
    // lines start lineStep apart. Along a row the stride is 4 and the line step w * 4; for columns
    // the two change places.
    auto pass = [&](int count, int stride, int lines, int lineStep) {
        line.resize(size_t(count));
        for (int l = 0; l < lines; ++l)
            for (int ch = 0; ch < 4; ++ch) {
                size_t base = size_t(l) * lineStep + ch;
                // The line is copied first because f is overwritten while the window still needs
                // the old values behind it.
                for (int i = 0; i < count; ++i)
                    line[size_t(i)] = f[base + size_t(i) * stride];
                float sum = 0;
                // The first window is centred on sample 0, and positions before the start repeat
                // the edge: radius 2 adds up samples 0, 0, 0, 1 and 2.
                for (int i = -radius; i <= radius; ++i)
                    sum += line[size_t(std::clamp(i, 0, count - 1))];
                // The sum slides along and is not rebuilt, so the cost does not depend on the
                // radius. With radius 2, going from i = 5 to 6 adds sample 8 and drops sample 3.
                for (int i = 0; i < count; ++i) {
                    f[base + size_t(i) * stride] = sum / float(2 * radius + 1);
                    sum += line[size_t(std::min(i + radius + 1, count - 1))] -
                           line[size_t(std::max(i - radius, 0))];
                }
            }
    };
    for (int k = 0; k < 3; ++k) {
        pass(w, 4, h, w * 4); // along the rows
        pass(h, w * 4, w, 4); // down the columns
    }
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(std::clamp(std::lround(f[i]), 0L, 255L));
    c.fromRgba8(px, w, h);
}

// Declared ahead because drawRegionMap calls it before its definition further down. Both places
// are in the unnamed namespace and therefore mean the same function.
void drawRegionMapLayers(Canvas& c, const Args& a, bool labels);

} // namespace

// draw map region=N [plain=1] : regions 2 to 9 are drawn from Japan's prefecture outlines
// (Geography.h; the world master's tiles sit on their prefectures, `zk_assetgen --map-tiles`
// prints where). The invented regions get land shaped around their area tiles (frame_x, frame_y:
// pixels from the picture's centre, y up), one coloured field per area with its name under the
// tile. Regions without rows get a hand-drawn outline.
// plain=1: the same land and sea without a name or the compass, laid out as on the region
// picture, fitted to the picture at hand, blurred and darkened: a backdrop that other screens
// lay under their own panels.
void drawRegionMap(Canvas& c, const Args& a) {
    // The normal map is drawn straight onto the canvas it was given, with names and compass.
    if (a.integer("plain", 0) == 0) {
        drawRegionMapLayers(c, a, true);
        return;
    }
    // Drawn at the full map size first, since tile offsets, stroke widths and blurs are in pixels
    // of that size. The smaller ratio then fits the whole map: a canvas of 540 x 800 gives 0.5 and
    // 0.571, so 0.5 is used and nothing is cut off.
    Canvas full(kRegionMapWidth, kRegionMapHeight);
    drawRegionMapLayers(full, a, false);
    c.drawImage(full, 0, 0,
                std::min(float(c.width()) / kRegionMapWidth, float(c.height()) / kRegionMapHeight));
    // The radius is rounded and at least 1, so blur=0 still softens a little. Blurring follows the
    // scaling, which makes the radius count in pixels of the final canvas.
    softened(c, std::max(1, int(std::lround(a.num("blur", 4)))));
    Path all;
    all.rect(0, 0, float(c.width()), float(c.height()));
    c.fill(all, withAlpha(hex("#000000"), a.num("shade", 0.25f)));
}

namespace {

// Paints the sea and then takes the first of three ways that has data: prefecture outlines, the
// rough outline when there are no area rows, or land grown around the area tiles. The first two
// return early, and the rough outline gets neither names nor compass.
void drawRegionMapLayers(Canvas& c, const Args& a, bool labels) {
    int region = a.integer("region", 1);
    float W = float(c.width()), H = float(c.height());
    Rng r(uint64_t(region) * 53);
    bool hell = region == 1, hot = region == 10;
    Color sea0 = hell ? hex("#4a0a1a") : hot ? hex("#ffa85a") : hex("#4ab8f0");
    Color sea1 = hell ? hex("#1a0410") : hot ? hex("#ff6a3a") : hex("#1a78c8");
    Path bg;
    bg.rect(0, 0, W, H);
    c.fill(bg, Paint::vertical(sea0, sea1));
    for (int i = 0; i < 70; ++i) {
        float x = r.uniform(0, W), y = r.uniform(0, H);
        Path w;
        w.smoothOpen({{x, y}, {x + 14, y - 7}, {x + 28, y}, {x + 42, y - 7}});
        c.stroke(w, 4, withAlpha(hex("#ffffff"), 0.28f));
    }
    // The recipes pointer may be null and is tested before use. Regions 1 and 10 skip this step,
    // and a layout without members falls through to the tile-based drawing below.
    if (a.recipes && region >= 2 && region <= 9) {
        RegionLayout L = regionLayout(a.recipes->sourceData, region, W, H);
        if (!L.members.empty()) {
            drawJapanRegion(c, L, japanPrefectures(a.recipes->sourceData), labels);
            if (labels) compassRose(c);
            return;
        }
    }
    struct Area {
        Vec2 at;
        std::string title;
    };
    std::vector<Area> areas;
    std::filesystem::path file;
    // If there are no recipes or the table is not found, areas stays empty and the rough outline
    // is drawn.
    if (a.recipes && assetcheck::findMasterFile(a.recipes->sourceData, "worldmap_master", file)) {
        auto t = assetcheck::readMasterTable(file, "Master/worldmap_master");
        // The hundreds of world_id are the region, by integer division: 312 / 100 = 3. Tile
        // offsets count from the centre with y upwards, so frame_y is subtracted: in a picture
        // 1400 high, frame_y 200 gives y = 500.
        for (size_t i = 0; i < t.rows.size(); ++i)
            if (t.integer(i, "world_id") / 100 == region)
                areas.push_back(
                    {{W / 2 + t.integer(i, "frame_x"), H / 2 - t.integer(i, "frame_y")}, t.rows[i]["title"]});
    }
    Color land = hell ? hex("#b04a4a") : hot ? hex("#ffd27a") : hex("#8ad06a");
    const char* fields[4] = {"#9ad878", "#b8e078", "#8ac8a0", "#c8e090"};
    const char* hellFields[4] = {"#b8505a", "#a04050", "#c86a5a", "#983a4a"};
    const char* hotFields[4] = {"#ffd88a", "#ffc870", "#ffe0a0", "#f8c060"};
    if (areas.empty()) {
        // No tiles: a hand-drawn outline of the region.
        float s = std::min(W, H) / 1000.0f * 0.96f;
        // Centres the 1000 unit box, which takes 96% of the shorter side. On 1080 x 1400 the scale
        // is 1.0368 and the margins are 21.6 at the sides and 181.6 above and below.
        float ox = (W - 1000 * s) / 2, oy = (H - 1000 * s) / 2;
        for (auto& shape : regionShapes(region)) {
            std::vector<Vec2> pts;
            for (auto p : shape)
                pts.push_back({ox + p.x * s, oy + p.y * s});
            Path p;
            p.smooth(pts, 0.45f);
            Style ls = lined(Paint::radial(lighten(land, 0.2f), darken(land, 0.15f), {0.4f, 0.35f}, 0.8f), 10,
                             hex("#fff2c8"));
            ls.shadow.on = true;
            ls.shadow.offset = {0, 12};
            ls.shadow.blur = 14;
            c.fill(p, ls);
        }
        return;
    }
    // Land field: soft blobs around every area tile, merged where they are close. The field is
    // smooth, so it is computed on a half-resolution grid and interpolated.
    const float sigma = 150, landT = 0.42f, beachT = 0.3f;
    int w = c.width(), h = c.height();
    // The two extra nodes give each pixel a right and a lower neighbour to interpolate with: for w
    // = 1080 there are 542 columns, and the last pixel reads columns 539 and 540.
    int gw = w / 2 + 2, gh = h / 2 + 2;
    std::vector<float> grid(size_t(gw) * gh);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            float f = 0;
            for (auto& ar : areas) {
                float dx = x * 2.0f - ar.at.x, dy = y * 2.0f - ar.at.y;
                // Contributions add up, so near tiles share land. Halfway between two tiles 300
                // pixels apart each gives exp(-1) = 0.368; the sum of 0.736 is above the land
                // threshold of 0.42 and the two blobs join.
                f += std::exp(-(dx * dx + dy * dy) / (sigma * sigma));
            }
            grid[size_t(y) * gw + x] = f;
        }
    std::vector<float> field(size_t(w) * h);
    std::vector<int> nearest(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Grid node x stands for picture position 2x, so the pixel's centre is halved to find
            // its place between nodes.
            float gx = (x + 0.5f) / 2, gy = (y + 0.5f) / 2;
            int ix = std::min(gw - 2, int(gx)), iy = std::min(gh - 2, int(gy));
            float fx = gx - ix, fy = gy - iy;
            const float* g0 = &grid[size_t(iy) * gw + ix];
            const float* g1 = g0 + gw;
            field[size_t(y) * w + x] =
                (g0[0] * (1 - fx) + g0[1] * fx) * (1 - fy) + (g1[0] * (1 - fx) + g1[1] * fx) * fy;
            // Finds the closest tile for each pixel, which divides the land into areas with
            // borders halfway between tiles. On a tie the earlier area keeps the pixel, because
            // the comparison is strict.
            float best = 1e30f;
            int bi = 0;
            for (size_t i = 0; i < areas.size(); ++i) {
                float dx = x + 0.5f - areas[i].at.x, dy = y + 0.5f - areas[i].at.y;
                float d2 = dx * dx + dy * dy;
                if (d2 < best) {
                    best = d2;
                    bi = int(i);
                }
            }
            nearest[size_t(y) * w + x] = bi;
        }
    // Gradient length of the field, for anti-aliased iso-lines at any threshold.
    std::vector<float> grad(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Differences between the neighbours on both sides, hence the factor 0.5 below. At the
            // picture's edge the missing neighbour is replaced by the pixel itself.
            float gx =
                field[size_t(y) * w + std::min(w - 1, x + 1)] - field[size_t(y) * w + std::max(0, x - 1)];
            float gy =
                field[size_t(std::min(h - 1, y + 1)) * w + x] - field[size_t(std::max(0, y - 1)) * w + x];
            // Stores the reciprocal of the slope, so that a field difference times this value is
            // roughly a distance in pixels. The lower limit of 1e-5 avoids a division by zero
            // where the field is flat.
            grad[size_t(y) * w + x] = 1.0f / std::max(1e-5f, std::sqrt(gx * gx + gy * gy) * 0.5f);
        }
    // Coverage is 0.5 on the line where the field equals t and reaches 0 or 1 half a pixel away.
    // With a slope of 0.004 per pixel, a value 0.001 above t lies 0.25 pixels inside and gets
    // 0.75.
    auto coverage = [&](float t) {
        Mask m;
        m.w = w;
        m.h = h;
        m.bx1 = W;
        m.by1 = H;
        m.a.resize(size_t(w) * h);
        for (size_t k = 0; k < m.a.size(); ++k)
            m.a[k] = std::clamp((field[k] - t) * grad[k] + 0.5f, 0.0f, 1.0f);
        return m;
    };
    // The lower threshold gives the larger shape. Around a lone tile the land reaches about 140
    // pixels and the beach about 165, which leaves a rim of sand some 25 wide.
    Mask beach = coverage(beachT), ground = coverage(landT);
    c.composite(blurred(shifted(beach, {0, 14}), 16, w, h), withAlpha(hex("#0a2a4a"), 0.4f));
    c.composite(beach, hell ? hex("#4a1a24") : hex("#fff2c8"));
    const char** pal = hell ? hellFields : hot ? hotFields : fields;
    // Each area's field in its own colour, lighter towards its tile: one pass over the land.
    {
        std::vector<Color> light, dark;
        // Both shades are prepared for each area so that the pixel loop merely mixes them. The
        // palettes have four entries and repeat, so area 5 is coloured like area 1.
        for (size_t i = 0; i < areas.size(); ++i) {
            Color base = hex(pal[i % 4]);
            light.push_back(lighten(base, 0.25f));
            dark.push_back(darken(base, 0.08f));
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t k = size_t(y) * w + x;
                float cov = ground.a[k];
                if (cov <= 0) continue;
                size_t n = size_t(nearest[k]);
                float dx = x + 0.5f - areas[n].at.x, dy = y + 0.5f - areas[n].at.y;
                // The mix reaches the darker shade 260 pixels from the tile and stays there.
                float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / 260);
                c.blend(x, y, mix(light[n], dark[n], t), cov);
            }
    }
    // Borders between areas and the coastline.
    Mask border;
    border.w = w;
    border.h = h;
    border.a.assign(size_t(w) * h, 0);
    // Leaves out the outermost pixels, so that k + 1 and k + w stay inside the picture.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            size_t k = size_t(y) * w + x;
            // Looking right and down is enough to find each change of area once and keeps the line
            // thin. The value is the land's coverage, so no border runs out over beach or sea.
            if (nearest[k] != nearest[k + 1] || nearest[k] != nearest[k + w]) border.a[k] = ground.a[k];
        }
    c.composite(blurred(border, 1.2f, w, h), withAlpha(hex("#ffffff"), 0.9f));
    // The strip between thresholds 0.39 and 0.42, just outside the land; around a lone tile it is
    // about 6 pixels wide.
    Mask coast = subtract(coverage(landT - 0.03f), ground);
    c.composite(coast, darken(land, 0.5f));
    // Scenery on the land, away from the tiles.
    for (int i = 0; i < 60; ++i) {
        float x = r.uniform(20, W - 20), y = r.uniform(20, H - 20);
        // Needs full land at the spot and 24 below it as well, since a mountain's foot reaches 18
        // below the point and a tree's trunk 17.
        if (ground.at(int(x), int(y)) < 1 || ground.at(int(x), int(y + 24)) < 1) continue;
        bool clear = true;
        for (auto& ar : areas)
            if (std::hypot(x - ar.at.x, y - ar.at.y) < 110) clear = false;
        if (!clear) continue;
        if (i % 3 == 0) {
            Path m;
            m.polygon({{x - 28, y + 18}, {x, y - 26}, {x + 28, y + 18}});
            c.fill(m, inked(hell ? hex("#6a2a34") : hot ? hex("#e8a04a") : hex("#7ab06a"), 2.5f));
            Path cap;
            cap.polygon(
                {{x - 9, y - 12}, {x, y - 26}, {x + 9, y - 12}, {x + 4, y - 8}, {x, y - 13}, {x - 4, y - 8}});
            c.fill(cap, hell ? hex("#ff7a3a") : hex("#ffffff"));
        } else {
            Path t;
            t.circle({x, y}, 11);
            c.fill(t, inked(hell ? hex("#4a1420") : hot ? hex("#6ab04a") : hex("#3a9a4a"), 2));
            Path tr;
            tr.rect(x - 2, y + 9, 4, 8);
            c.fill(tr, hex("#6a4a2a"));
        }
    }
    if (!labels) return;
    // Area names under their tiles.
    for (auto& ar : areas) {
        Style ts = lined(Paint::solid(hex("#ffffff")), 5, hell ? hex("#3a0a14") : hex("#2a4a2a"));
        drawText(c, ar.title, ar.at.x, ar.at.y + 78, 30, ts);
    }
    compassRose(c);
}

} // namespace

// draw japan : the whole country from the prefecture outlines, each region in its own colour,
// on a transparent picture (the opening's maps).
void drawJapan(Canvas& c, const Args& a) {
    // Without recipes, outlines or the world table the canvas is left as it was, so the caller
    // gets an empty picture and no error.
    if (!a.recipes) return;
    const auto& all = japanPrefectures(a.recipes->sourceData);
    std::filesystem::path file;
    if (all.empty() || !assetcheck::findMasterFile(a.recipes->sourceData, "worldmap_master", file)) return;
    auto t = assetcheck::readMasterTable(file, "Master/worldmap_master");
    std::map<std::string, int> regionOf;
    // Links prefecture names to regions through the row titles. Titles that are no prefecture do
    // no harm, as they are not looked up, and a title that occurs twice keeps its last region.
    for (size_t i = 0; i < t.rows.size(); ++i)
        regionOf[t.rows[i].at("title")] = t.integer(i, "world_id") / 100;
    // The limits start at opposite extremes so that the first point replaces them. They take in
    // the first ring of each prefecture, its largest, so small remote islands do not shrink the
    // country, but may lie outside the fitted area.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : all)
        for (auto q : p.rings.front())
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    float W = float(c.width()), H = float(c.height());
    // One scale for both axes keeps the shape true. Land 40 x 30 units on a 1000 x 600 picture
    // gives min(25, 20) = 20, so it is 800 wide with 100 free on each side.
    float s = std::min(W / (x1 - x0), H / (y1 - y0));
    float ox = (W - (x1 - x0) * s) / 2, oy = (H - (y1 - y0) * s) / 2;
    const char* colours[] = {"#9ad878", "#ffa05a", "#8ad06a", "#ff8ab8", "#6ac8ff",
                             "#7ae0d0", "#b8d8ff", "#f0d27a", "#c8a0f0", "#ffd27a"};
    Path land;
    std::vector<std::pair<int, Path>> parts;
    for (auto& p : all) {
        Path path;
        for (auto& ring : p.rings) {
            std::vector<Vec2> pts;
            for (auto q : ring)
                pts.push_back({ox + (q.x - x0) * s, oy + (q.y - y0) * s});
            path.polygon(pts);
        }
        // Has to come before the next line, which moves path away.
        land.append(path);
        // A prefecture that is not in the table gets region 0, which the clamp further down turns
        // into the first colour.
        parts.push_back({regionOf.count(p.name) ? regionOf[p.name] : 0, std::move(path)});
    }
    Mask body = c.maskOf(land);
    c.composite(blurred(shifted(body, {0, 8}), 8, c.width(), c.height()), withAlpha(hex("#0a2a4a"), 0.45f));
    // The 8 wide stroke leaves a beach 4 pixels wide around the coast; its inner half is covered
    // by the regions' colours.
    c.composite(unite(body, c.strokeMask(land, 8)), hex("#fff2c8"));
    for (auto& [region, path] : parts)
        c.composite(c.maskOf(path), hex(colours[std::clamp(region, 1, 10) - 1]));
    for (auto& [region, path] : parts)
        c.composite(c.strokeMask(path, 1.5f), withAlpha(hex("#ffffff"), 0.8f));
}

// draw storybg n=N : full-screen story backgrounds, themed by number.
void drawStoryBackground(Canvas& c, const Args& a) {
    int n = a.integer("n", 1);
    float W = float(c.width()), H = float(c.height());
    // 1 Pelka's throne room, 2 the underworld outside, 3 a town by day, 4 a room with the TV,
    // 5 a tatami room, 6 a town at night, 7 Rokona's shop, 8 a sunset hill; then again.
    int theme = (n - 1) % 8 + 1;
    Rng r(uint64_t(n) * 97);
    if (theme == 1) {
        // Pelka's throne room in the underworld.
        sky(c, {hex("#2a0a2a"), hex("#6a1a3a")});
        for (int i = 0; i < 5; ++i) {
            float x = W * (i + 0.5f) / 5;
            Path col;
            col.rect(x - 40, H * 0.1f, 80, H * 0.62f);
            c.fill(col, inked(hex("#4a2a4a"), 4));
            Path torch;
            torch.smooth(
                {{x, H * 0.18f - 60}, {x + 20, H * 0.18f - 20}, {x, H * 0.18f}, {x - 20, H * 0.18f - 20}});
            c.composite(blurred(c.maskOf(torch), 30, c.width(), c.height()), withAlpha(hex("#ff8a3a"), 0.6f));
            c.fill(torch, inked(hex("#ffb43a"), 2));
        }
        Path carpet;
        // The carpet widens from 20% of the width at the back to 70% at the front to suggest
        // depth. Its path is built before the floor's but filled after it, or the floor would
        // cover it.
        carpet.polygon({{W * 0.4f, H * 0.72f}, {W * 0.6f, H * 0.72f}, {W * 0.85f, H}, {W * 0.15f, H}});
        Path floor;
        floor.rect(0, H * 0.72f, W, H * 0.28f);
        c.fill(floor, Paint::vertical(hex("#3a1a2a"), hex("#1a0a14")));
        c.fill(carpet, Paint::vertical(hex("#c82a3a"), hex("#ff4a5a")));
        Path throne;
        // Ends at 0.74 H, a little below the floor line at 0.72 H, so the throne stands on the
        // carpet and not on the line behind it.
        throne.roundRect(W * 0.38f, H * 0.42f, W * 0.24f, H * 0.32f, 30);
        c.fill(throne, inked(hex("#ffc83a"), 5));
        Path seat;
        seat.roundRect(W * 0.42f, H * 0.48f, W * 0.16f, H * 0.22f, 20);
        c.fill(seat, inked(hex("#c8283a"), 3));
    } else if (theme == 2) {
        // The underworld outside: red sky, the needle mountain, the river and the great gate.
        sky(c, {hex("#3a0a1a"), hex("#ff6a3a")});
        for (int i = 0; i < 40; ++i) {
            Path e;
            e.circle({r.uniform(0, W), r.uniform(0, H * 0.6f)}, r.uniform(2, 5));
            c.fill(e, withAlpha(hex("#ffd23a"), r.uniform(0.3f, 0.8f)));
        }
        for (int i = 0; i < 7; ++i) {
            Path spike;
            float x = W * (i + 0.5f) / 7;
            spike.polygon({{x - 90, H * 0.6f}, {x, H * 0.3f - (i % 3) * 60.0f}, {x + 90, H * 0.6f}});
            c.fill(spike, inked(hex("#5a2a3a"), 4));
        }
        Path gate;
        gate.rect(W * 0.3f, H * 0.34f, W * 0.4f, 40);
        c.fill(gate, inked(hex("#c82a2a"), 5));
        for (float x : {W * 0.34f, W * 0.62f}) {
            Path post;
            post.rect(x, H * 0.34f, 40, H * 0.3f);
            c.fill(post, inked(hex("#c82a2a"), 5));
        }
        // Painted after the gate: the posts end at 0.64 H, and the ground drawn over them makes
        // them look planted.
        hills(c, H * 0.62f, 20, 2, hex("#5a1a2a"), 0.4f);
        Path river;
        // The river fills 0.70 H to 0.76 H, and the bank starts right where it ends.
        river.rect(0, H * 0.7f, W, H * 0.06f);
        c.fill(river, Paint::vertical(hex("#6ac8ff"), hex("#3a6ac8")));
        Path bank;
        bank.rect(0, H * 0.76f, W, H * 0.24f);
        c.fill(bank, Paint::vertical(hex("#6a3a3a"), hex("#2a1018")));
    } else if (theme == 5) {
        // A tatami room: paper doors, a hanging scroll, a low table.
        sky(c, {hex("#fff4dc"), hex("#f0dcb0")});
        for (int i = 0; i < 4; ++i) {
            Path door;
            door.rect(W * i / 4 + 8, H * 0.12f, W / 4 - 16, H * 0.5f);
            c.fill(door, inked(hex("#fffaf0"), 6));
            // The door is half the picture high, and bars every 0.125 H divide it into four equal
            // rows of paper.
            for (int k = 1; k < 4; ++k) {
                Path bar;
                bar.rect(W * i / 4 + 8, H * 0.12f + k * H * 0.125f, W / 4 - 16, 5);
                c.fill(bar, hex("#b08a5a"));
            }
            Path vbar;
            vbar.rect(W * i / 4 + W / 8 - 2, H * 0.12f, 5, H * 0.5f);
            c.fill(vbar, hex("#b08a5a"));
        }
        Path beam;
        beam.rect(0, H * 0.1f, W, 30);
        c.fill(beam, inked(hex("#8a5a3a"), 3));
        stripedFloor(c, H * 0.62f, H * 0.38f, Paint::vertical(hex("#d8d890"), hex("#a8a860")), 5, 150, 8,
                     hex("#5a6a3a"));
        Path table;
        table.roundRect(W * 0.25f, H * 0.7f, W * 0.5f, 60, 20);
        c.fill(table, inked(hex("#8a4a2a"), 5));
        Path cup;
        // Reaches 6 pixels below the table's upper edge and is painted after it, so the cup seems
        // to stand on the table.
        cup.roundRect(W * 0.45f, H * 0.7f - 50, 60, 56, 14);
        c.fill(cup, inked(hex("#6ab08a"), 3));
    } else if (theme == 4) {
        // A cosy room with a window and the television in the corner.
        sky(c, {hex("#fff0dc"), hex("#f4d8b8")});
        stripedFloor(c, H * 0.7f, H * 0.3f, Paint::vertical(hex("#d8a878"), hex("#b07a50")), 8, 72, 3,
                     hex("#9a6a40"));
        Path win;
        win.roundRect(W * 0.12f, H * 0.16f, W * 0.4f, H * 0.3f, 16);
        c.fill(win, inked(hex("#8ad0ff"), 8));
        // The cloud is not clipped to the window, so its place and size have to keep it inside: at
        // W = 1080 it runs from about 180 to 341 and the window from 130 to 562.
        cloud(c, W * 0.2f, H * 0.28f, 1.2f, hex("#ffffff"));
        Path bar;
        bar.rect(W * 0.32f - 4, H * 0.16f, 8, H * 0.3f);
        c.fill(bar, hex("#8a5a3a"));
        drawCharacterAt(c, "tv", "stand", 0, W * 0.74f, H * 0.72f, 2.4f, true);
    } else if (theme == 3 || theme == 6) {
        // A town street by day, or by night with lit windows.
        backLayer(c, theme == 3 ? 4 : 12);
        // The town's buildings end at 0.82 H; the road starts at 0.8 H and covers their feet.
        Path road;
        road.rect(0, H * 0.8f, W, H * 0.2f);
        c.fill(road, Paint::vertical(hex("#8a8a9a"), hex("#5a5a6a")));
        for (int i = 0; i < 6; ++i) {
            Path line;
            line.rect(i * 200.0f + 40, H * 0.9f, 100, 12);
            c.fill(line, hex("#ffffff"));
        }
    } else if (theme == 7) {
        // Rokona's shop.
        sky(c, {hex("#ffe8c8"), hex("#ffc890")});
        Path counter;
        counter.roundRect(W * 0.05f, H * 0.68f, W * 0.9f, H * 0.16f, 20);
        c.fill(counter, inked(hex("#b0703a"), 6));
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 5; ++k) {
                Path jar;
                // The jars are spaced in fixed pixels. The fifth ends at 0.12 W + 880, so the
                // shelf needs a canvas at least 1000 wide.
                float x = W * 0.12f + k * 190.0f, y = H * 0.14f + row * 250.0f;
                jar.roundRect(x, y, 120, 160, 30);
                Style js = inked(hex(k % 3 == 0 ? "#ffb0d0" : k % 3 == 1 ? "#b0e8ff" : "#fff0a0"), 4);
                js.gloss = 0.4f;
                c.fill(jar, js);
            }
        Path noren;
        noren.rect(0, 0, W, H * 0.08f);
        c.fill(noren, Paint::vertical(hex("#3a5ac8"), hex("#2a3a8a")));
        drawText(c, "ロコナのおみせ", W / 2, H * 0.04f, 64, inked(hex("#ffffff"), 4));
    } else {
        // A sunset hill with a steaming hot spring: a day off at last.
        backLayer(c, 2);
        hills(c, H * 0.76f, 40, 2, hex("#8a5a7a"), 0.2f);
        Path spring;
        spring.ellipse({W * 0.5f, H * 0.86f}, W * 0.32f, H * 0.05f);
        c.fill(spring, inked(hex("#8ad8e8"), 6));
        for (int i = 0; i < 3; ++i) {
            Path steam;
            float x = W * (0.4f + i * 0.1f);
            // The steam starts at 0.84 H, above the spring's centre at 0.86 H, and swings to both
            // sides as it rises to 0.72 H.
            steam.smoothOpen({{x, H * 0.84f}, {x - 20, H * 0.8f}, {x + 10, H * 0.76f}, {x - 10, H * 0.72f}});
            c.stroke(steam, 10, withAlpha(hex("#ffffff"), 0.7f));
        }
    }
    // A soft vignette keeps the portraits in front readable.
    Path v;
    v.rect(0, H * 0.55f, W, H * 0.45f);
    c.fill(v, Paint::vertical(withAlpha(hex("#000000"), 0), withAlpha(hex("#1a0a20"), 0.35f)));
}

// draw comic n=1..4 : a four-panel comic shown while the collection loads.
void drawComic(Canvas& c, const Args& a) {
    // The clamp keeps n - 1 inside the table of four strips.
    int n = std::clamp(a.integer("n", 1), 1, 4);
    float W = float(c.width()), H = float(c.height());
    Path paper;
    paper.rect(0, 0, W, H);
    c.fill(paper, Paint::vertical(hex("#fffaf0"), hex("#f4ead8")));
    // An empty who2 means one character, and face2 is then not used. The text carries its own line
    // breaks to fit the bubble.
    struct Panel {
        const char* who;
        const char* pose;
        int face;
        const char* line;
        const char* who2;
        int face2;
    };
    static const Panel strips[4][4] = {
        {{"pelka", "stand", 12, "きょうも\n侵略じゃ！", "milte", 1},
         {"milte", "stand", 4, "え、もう\nですか？", "", 0},
         {"suzune", "rest", 7, "あと5分…", "", 0},
         {"pelka", "stand", 10, "起きんか〜！", "suzune", 7}},
        {{"nekoko", "stand", 6, "この県、\nネットで炎上中w", "", 0},
         {"milte", "stand", 5, "ネココさん…\nそれ侵略では…", "", 0},
         {"nekoko", "win", 11, "勝てばいいのよ", "", 0},
         {"pelka", "stand", 2, "さすがわが\n配下じゃ！", "nekoko", 2}},
        {{"rokona", "stand", 11, "いらっしゃい\nませ〜♪", "", 0},
         {"pelka", "stand", 4, "カルマが\n足りぬ…", "", 0},
         {"rokona", "stand", 6, "ツケは\nききませんよ♪", "", 0},
         {"pelka", "stand", 9, "けちー！", "milte", 8}},
        {{"pitan", "stand", 1, "ピタ？", "", 0},
         {"tv", "stand", 2, "きょうの\nニュースです", "", 0},
         {"tv", "stand", 4, "日本が\nクズ化しています", "", 0},
         {"pelka", "win", 11, "わらわの\nしわざじゃ！", "pitan", 2}},
    };
    float margin = 40, gap = 30;
    // Four panels share what the two margins and three gaps leave: for H = 1960 that is (1960 - 80
    // - 90) / 4 = 447.5 each.
    float ph = (H - margin * 2 - gap * 3) / 4;
    for (int i = 0; i < 4; ++i) {
        const Panel& p = strips[n - 1][i];
        float y = margin + i * (ph + gap);
        Path frame;
        frame.rect(margin, y, W - margin * 2, ph);
        Color bg = i % 2 ? hex("#e8f4ff") : hex("#fff0f4");
        c.fill(frame, bg);
        Mask clip = c.maskOf(frame);
        // Screen tone dots.
        for (float dy = 10; dy < ph; dy += 28)
            for (float dx = 10; dx < W - margin * 2; dx += 28) {
                Path d;
                // Every second row is shifted by 14, half the dot spacing, which gives the
                // staggered pattern of printed tone. The intersection below cuts dots that cross
                // the frame.
                d.circle({margin + dx + (int(dy / 28) % 2) * 14, y + dy}, 3);
                c.composite(intersect(c.maskOf(d), clip), withAlpha(darken(bg, 0.2f), 0.5f));
            }
        // Characters are drawn on a panel-sized canvas and clipped to the frame.
        int pw = int(W - margin * 2), phi = int(ph);
        // The small canvas does the clipping, as whatever falls outside it is lost. The opposite
        // translation lets the characters be placed in page coordinates, and the image is put back
        // at the panel's corner afterwards.
        Canvas chars(pw, phi);
        chars.translate(-margin, -y);
        bool two = p.who2[0] != 0;
        // The position lies 150 pixels below the panel's lower edge, so the panel cuts the figure
        // off there. With a partner the first one moves slightly left.
        drawCharacterAt(chars, p.who, p.pose, p.face, two ? W * 0.32f : W * 0.34f, y + ph + 150, 2.3f, true);
        if (two) drawCharacterAt(chars, p.who2, "stand", p.face2, W * 0.7f, y + ph + 170, 2.0f, true);
        c.drawImage(chars, margin, y);
        // Stroked after the characters, so the frame covers the edge where they are cut off.
        c.stroke(frame, 8, hex("#2a1a24"));
        // Speech bubble.
        float bx = two ? W * 0.5f : W * 0.7f, by = y + ph * 0.3f;
        Path bub;
        bub.ellipse({bx, by}, 200, 100);
        Path tail;
        tail.polygon({{bx - 60, by + 70}, {bx - 20, by + 80}, {bx - 120, by + 140}});
        Style bs = lined(Paint::solid(hex("#ffffff")), 5, hex("#2a1a24"));
        c.fill(tail, bs);
        c.fill(bub, bs);
        // The bubble's outline runs across the top of the tail. This smaller white shape is
        // painted over it, so bubble and tail look like one piece.
        Path tailFill;
        tailFill.polygon({{bx - 56, by + 62}, {bx - 24, by + 70}, {bx - 110, by + 128}});
        c.fill(tailFill, hex("#ffffff"));
        Style ts;
        ts.fill = Paint::solid(hex("#2a1a24"));
        drawText(c, p.line, bx, by, 50, ts);
    }
}

// draw opening : the tall picture that scrolls up behind the narration, from the starry sky
// down over Japan into the underworld where Pelka plots.
void drawOpening(Canvas& c, const Args& a) {
    float W = float(c.width()), H = float(c.height());
    Path all;
    all.rect(0, 0, W, H);
    c.fill(all, Paint::vertical3(hex("#0a0a2a"), hex("#5ac0ff"), hex("#1a0410")));
    Rng r(2024);
    for (int i = 0; i < 160; ++i) {
        float y = r.uniform(0, H * 0.25f);
        Path st;
        st.star({r.uniform(0, W), y}, r.uniform(3, 8), 1.6f, 4);
        // Stars fade out downwards: for H = 4000 one at y = 500 gets 1 - 500 / 1000 = 0.5, and at
        // a quarter of the height they are gone.
        c.fill(st, withAlpha(hex("#fff6c8"), 1 - y / (H * 0.25f)));
    }
    // (No clouds: the narration and its pictures stand in the middle of the screen.)
    // Japan seen from above, faint behind the narration.
    {
        // A canvas of its own lets drawJapan fit and centre the country there and allows the whole
        // map to be laid down at 60% strength. If the map data is absent it stays empty and
        // nothing shows.
        Canvas japan(int(W * 0.9f), int(H * 0.2f));
        drawJapan(japan, a);
        c.drawImage(japan, W * 0.05f, H * 0.44f, 1, 0.6f);
    }
    // The ground splits: the way down into the underworld.
    Path crack;
    // The jagged upper edge varies around 0.7 H, and from there the shape fills everything to the
    // bottom. It is painted after Japan, which ends at 0.64 H and is not covered.
    crack.polygon({{0, H * 0.7f},
                   {W * 0.3f, H * 0.68f},
                   {W * 0.5f, H * 0.72f},
                   {W * 0.7f, H * 0.67f},
                   {W, H * 0.7f},
                   {W, H},
                   {0, H}});
    c.fill(crack, Paint::vertical(hex("#6a1a2a"), hex("#1a0410")));
    for (int i = 0; i < 14; ++i) {
        Path lava;
        float x = r.uniform(0, W), y = r.uniform(H * 0.74f, H * 0.95f);
        lava.ellipse({x, y}, r.uniform(40, 120), 12);
        c.composite(blurred(c.maskOf(lava), 10, c.width(), c.height()), withAlpha(hex("#ff6a2a"), 0.7f));
    }
    // The party at the bottom, Pelka in front.
    drawCharacterAt(c, "milte", "stand", 1, W * 0.2f, H - 160, 2.0f, true);
    // The order is the depth: two figures at H - 160, then one at H - 120, and last the largest at
    // H - 60, so nearer ones overlap those behind.
    drawCharacterAt(c, "suzune", "stand", 7, W * 0.8f, H - 160, 2.0f, true);
    drawCharacterAt(c, "nekoko", "stand", 6, W * 0.64f, H - 120, 2.0f, true);
    drawCharacterAt(c, "pelka", "win", 11, W * 0.42f, H - 60, 2.6f, true);
}

} // namespace zk::art
