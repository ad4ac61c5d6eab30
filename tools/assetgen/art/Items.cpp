// Weapons, the twenty attribute icons (plus "not found") and the strategy cards.
//
// Attribute symbols are drawn in a unit box of radius 40 around the origin and reused by the
// icons, the strategy cards and the weapon cards.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Text.h"

#include <cmath>

namespace zk::art {

namespace {

// Draws the pictograms, weapons and cards from simple shapes around the origin, in small units
// that the drawing entry points fit to their canvas. Each entry point that takes arguments moves
// the origin to the canvas centre, scales by the shorter side and paints from back to front, since
// later shapes cover earlier ones. The shared core is drawSymbol: the weak icon, the weapon aura,
// the strategy card and drawAttrSymbol call it with an attribute id. The weapon shapes go through
// a canvas of their own, because their alpha is also the source of the drop shadow. Negative y is
// the top of a picture.
constexpr float kPi = 3.14159265f;

// Badge colours of the twenty attributes, in the order of the collection's group titles.
const char* kAttrColor[21] = {"#9a9aa8", "#ff5a36", "#49b6ff", "#b08a5a", "#ff3a6a", "#ffc21a", "#8a7ad0",
                              "#7a8aa0", "#e05ad8", "#3a3a5a", "#ff2a2a", "#e0603a", "#ff7ac8", "#6a6a7a",
                              "#c07ae0", "#ff6ad0", "#ffb0c0", "#6a8a3a", "#c0a030", "#4a3a6a", "#ffe27a"};

// An id outside 1 to 20 takes entry 0, the grey, which keeps the index inside the 21 entries: 20
// gives the last colour, while 21 and -3 both give the grey.
Color attrColor(int id) {
    return hex(kAttrColor[(id >= 1 && id <= 20) ? id : 0]);
}

// The fill runs from 20% lighter at the top to 10% darker at the bottom, inside a dark outline.
// The style is returned by value, so a caller can still set gloss or a shadow on its own copy.
Style ink(Color fill, float line = 3) {
    Style s = lined(Paint::vertical(lighten(fill, 0.2f), darken(fill, 0.1f)), line, hex("#2a1a24"));
    return s;
}

// Strokes an open polyline through the points in order. The list must hold at least one point,
// because pts[0] is read before the loop; the calls here pass two.
void line(Canvas& c, std::vector<Vec2> pts, float w, Color col) {
    Path p;
    p.moveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i)
        p.lineTo(pts[i]);
    c.stroke(p, w, col);
}

// The white pictogram of an attribute (id 1..20, anything else: a question mark).
void drawSymbol(Canvas& c, int id) {
    // K is the same dark colour that ink() uses for outlines. Shapes that are stroked and not
    // filled get their outline by hand: a wide stroke in K first, then a narrower light one on
    // top.
    const Color W = hex("#ffffff"), K = hex("#2a1a24");
    Style w = ink(W);
    switch (id) {
    case 1: { // hot: flame
        Path f;
        f.smooth(
            {{0, -38}, {18, -14}, {26, 10}, {16, 30}, {0, 36}, {-16, 30}, {-26, 10}, {-14, -6}, {-6, 4}});
        c.fill(f, ink(hex("#ffe27a")));
        Path in;
        in.smooth({{0, -4}, {10, 12}, {8, 26}, {0, 30}, {-8, 26}, {-10, 14}});
        c.fill(in, hex("#ff8a3a"));
        break;
    }
    case 2: { // cold: snowflake
        // Three bars through the centre at 0, 60 and 120 degrees make six arms. The save and
        // restore keep the angles from adding up: without them the third bar would stand at 0 + 60
        // + 120 = 180 degrees and fall on the first.
        for (int i = 0; i < 3; ++i) {
            c.save();
            c.rotate(i * 60.0f);
            // Width 10 under width 6 leaves a dark rim of 2 units on both sides. In the other
            // order the dark bar would hide the white one.
            line(c, {{0, -34}, {0, 34}}, 10, K);
            line(c, {{0, -34}, {0, 34}}, 6, W);
            // The sign mirrors the small branches to both ends of the bar: -1 puts them from y -20
            // to -30, 1 from y 20 to 30.
            for (int s : {-1, 1}) {
                line(c, {{0, s * 20.0f}, {-9, s * 30.0f}}, 5, W);
                line(c, {{0, s * 20.0f}, {9, s * 30.0f}}, 5, W);
            }
            c.restore();
        }
        break;
    }
    case 3: { // old man: glasses and moustache
        // The lenses sit at x -16 and 16 with radius 12, so their inner edges are at -4 and 4.
        // Half of the dark stroke of 8 adds 4 more, and the two rims meet at x = 0 like a bridge.
        for (int s : {-1, 1}) {
            Path g;
            g.circle({s * 16.0f, -8}, 12);
            c.stroke(g, 8, K);
            c.stroke(g, 4, W);
        }
        Path m;
        m.smooth({{0, 10}, {14, 8}, {30, 18}, {16, 24}, {0, 18}, {-16, 24}, {-30, 18}, {-14, 8}});
        c.fill(m, ink(hex("#5a3a2a")));
        break;
    }
    case 4: { // dangerous: bomb
        Path b;
        b.circle({-4, 8}, 26);
        c.fill(b, ink(hex("#3a3a4a")));
        Path fuse;
        fuse.smoothOpen({{12, -14}, {20, -26}, {30, -30}});
        c.stroke(fuse, 5, hex("#c8a070"));
        Path spark;
        // The spark is centred just past the fuse's end at (30, -30) and painted after it, so it
        // covers the open end of the stroke.
        spark.star({32, -32}, 10, 4, 6);
        c.fill(spark, ink(hex("#ffe23a"), 2));
        Path hl;
        hl.ellipse({-14, -2}, 7, 5, -30);
        c.fill(hl, withAlpha(W, 0.8f));
        break;
    }
    case 5: { // legendary: sword with a star
        c.save();
        c.rotate(35);
        Path bl;
        bl.polygon({{-6, 14}, {-6, -30}, {0, -40}, {6, -30}, {6, 14}});
        c.fill(bl, ink(hex("#e8f4ff")));
        Path gd;
        gd.roundRect(-18, 12, 36, 7, 3);
        c.fill(gd, ink(hex("#ffd23f")));
        Path gr;
        gr.roundRect(-4, 19, 8, 16, 3);
        c.fill(gr, ink(hex("#7a4a2a")));
        c.restore();
        // Placed after the restore, so the star's position is in the upright box and does not turn
        // with the sword.
        Path st;
        st.star({-22, -20}, 12, 5, 5);
        c.fill(st, ink(hex("#fff27a"), 2));
        break;
    }
    case 6: { // "that thing": a mystery box
        Path box;
        box.roundRect(-28, -18, 56, 48, 6);
        c.fill(box, ink(hex("#ffd28a")));
        Path lid;
        lid.roundRect(-32, -28, 64, 14, 4);
        c.fill(lid, ink(hex("#ffb84a")));
        drawText(c, "？", 0, 6, 34, ink(hex("#ff5a5a"), 2));
        break;
    }
    case 7: { // hopeless: a sweat drop on a sighing face
        Path face;
        face.circle({0, 4}, 30);
        c.fill(face, w);
        line(c, {{-16, -2}, {-6, 0}}, 4, K);
        line(c, {{6, 0}, {16, -2}}, 4, K);
        Path m;
        m.smoothOpen({{-10, 18}, {0, 14}, {10, 18}});
        c.stroke(m, 4, K);
        Path d;
        d.moveTo({26, -30}).quadTo({16, -14}, {26, -8}).quadTo({36, -14}, {26, -30});
        c.fill(d, ink(hex("#8fd4ff"), 2));
        break;
    }
    case 8: { // crazy: a spiral
        std::vector<Vec2> pts;
        // Radius and angle grow together. The last point, i = 59, has t = 19.47, a little over
        // three turns, and r = 34.45; half of the dark stroke of 9 brings that to about 39, still
        // inside the box radius of 40.
        for (int i = 0; i < 60; ++i) {
            float t = i * 0.33f, r = 2 + i * 0.55f;
            pts.push_back({std::cos(t) * r, std::sin(t) * r});
        }
        Path p;
        p.smoothOpen(pts);
        c.stroke(p, 9, K);
        c.stroke(p, 5, W);
        break;
    }
    case 9: { // end of: a banner reading END
        Path b;
        b.polygon({{-38, -14}, {38, -14}, {30, 0}, {38, 14}, {-38, 14}, {-30, 0}});
        c.fill(b, ink(hex("#ff5a5a")));
        drawText(c, "END", 0, 0, 22, ink(W, 2));
        break;
    }
    case 10: { // streamer: a play button
        Path sc;
        sc.roundRect(-36, -24, 72, 48, 14);
        c.fill(sc, ink(hex("#ff2a2a")));
        Path tri;
        // The corners average to x = -1, so the triangle looks centred although it reaches from -9
        // to 15.
        tri.polygon({{-9, -13}, {15, 0}, {-9, 13}});
        c.fill(tri, W);
        break;
    }
    case 11: { // serious: a fist
        Path f;
        f.roundRect(-24, -20, 48, 44, 14);
        c.fill(f, ink(hex("#ffd8b8")));
        // Lines at x -12, 0 and 12 divide the 48 units of the fist into four fingers of 12.
        for (int i = 0; i < 3; ++i)
            line(c, {{-12 + i * 12.0f, -20}, {-12 + i * 12.0f, -2}}, 3, K);
        Path th;
        th.roundRect(-30, 0, 30, 14, 7);
        c.fill(th, ink(hex("#ffd8b8")));
        for (int s : {-1, 1})
            line(c, {{s * 34.0f, -30}, {s * 40.0f, -38}}, 4, W);
        break;
    }
    case 12: { // Akihabara: a pixel heart
        // Six rows of seven cells. The loop bounds below repeat these counts, so both must change
        // together. Cells are 10 units wide and the heart spans x -35 to 35 and y -28 to 32.
        const char* rows[] = {".XX.XX.", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                if (rows[y][x] == 'X') {
                    Path px;
                    px.rect(-35 + x * 10.0f, -28 + y * 10.0f, 10, 10);
                    c.fill(px, ink(hex("#ff7ac8"), 1.5f));
                }
        break;
    }
    case 13: { // heavy: a 10t weight
        Path wgt;
        wgt.polygon({{-22, -16}, {22, -16}, {32, 28}, {-32, 28}});
        c.fill(wgt, ink(hex("#6a6a7a")));
        Path hd;
        hd.roundRect(-10, -30, 20, 16, 5);
        c.stroke(hd, 6, K);
        drawText(c, "10t", 0, 8, 22, ink(W, 2));
        break;
    }
    case 14: { // menhera: a heart with a plaster
        Path h;
        // Starts and ends at the lower tip and passes the notch at (0, -14). The control points of
        // the second curve mirror those of the first, which keeps both halves alike.
        h.moveTo({0, 30}).cubicTo({-40, 4}, {-30, -34}, {0, -14}).cubicTo({30, -34}, {40, 4}, {0, 30});
        c.fill(h, ink(hex("#ff8ab8")));
        c.save();
        c.rotate(-30);
        Path pl;
        pl.roundRect(-22, -7, 44, 14, 7);
        c.fill(pl, ink(hex("#ffe6c8"), 2));
        c.restore();
        break;
    }
    case 15: { // magical: a star wand
        // The stick's upper end at (6, -4) lies under the star, which is painted afterwards and
        // hides it.
        line(c, {{-24, 30}, {6, -4}}, 9, K);
        line(c, {{-24, 30}, {6, -4}}, 5, hex("#ffe6f6"));
        Path st;
        st.star({12, -12}, 24, 10, 5, 10);
        c.fill(st, ink(hex("#fff27a")));
        break;
    }
    case 16: { // babumi: a baby bottle
        Path b;
        b.roundRect(-16, -14, 32, 46, 10);
        c.fill(b, ink(hex("#eaf6ff")));
        Path milk;
        // Inset by 3 units from the glass at the sides and the bottom. The milk starts at y 6,
        // well below the glass top at -14, so the bottle looks partly full.
        milk.roundRect(-13, 6, 26, 23, 8);
        c.fill(milk, hex("#ffffff"));
        Path nip;
        nip.smooth({{-10, -14}, {-6, -30}, {0, -38}, {6, -30}, {10, -14}});
        c.fill(nip, ink(hex("#ffb0c0")));
        for (int i = 0; i < 3; ++i)
            line(c, {{-16, -2 + i * 10.0f}, {-8, -2 + i * 10.0f}}, 2.5f, hex("#6a8ac8"));
        break;
    }
    case 17: { // battlefield: a helmet
        Path h;
        h.moveTo({-34, 14}).cubicTo({-34, -34}, {34, -34}, {34, 14}).close();
        c.fill(h, ink(hex("#7a9a4a")));
        Path rim;
        rim.roundRect(-40, 10, 80, 10, 5);
        c.fill(rim, ink(hex("#5a7a3a")));
        Path st;
        st.star({0, -6}, 10, 4, 5);
        c.fill(st, hex("#ffffff"));
        break;
    }
    case 18: { // sleazy: a money bag
        Path bag;
        bag.smooth({{-10, -22}, {-28, 4}, {-24, 28}, {0, 32}, {24, 28}, {28, 4}, {10, -22}});
        c.fill(bag, ink(hex("#e8c060")));
        Path tie;
        tie.roundRect(-12, -28, 24, 8, 3);
        c.fill(tie, ink(hex("#a06a2a"), 2));
        drawText(c, "￥", 0, 8, 26, ink(W, 2));
        break;
    }
    case 19: { // despair: a rain cloud
        Path cl;
        cl.smooth({{-34, 6}, {-30, -14}, {-12, -26}, {8, -22}, {24, -28}, {36, -8}, {32, 8}});
        c.fill(cl, ink(hex("#8a8aa8")));
        // Drops start at x -16, 0 and 16 and move 4 units left over 14 units of fall, which gives
        // the slant.
        for (int i = 0; i < 3; ++i)
            line(c, {{-16 + i * 16.0f, 16}, {-20 + i * 16.0f, 30}}, 4, hex("#8fd4ff"));
        break;
    }
    case 20: { // god: a halo with wings
        Path halo;
        halo.ellipse({0, -20}, 22, 8);
        c.stroke(halo, 9, K);
        c.stroke(halo, 5, hex("#fff27a"));
        // The sign mirrors one wing outline. The inner ends at x -6 and 6 disappear under the orb
        // of radius 10, so the orb has to come after the wings.
        for (int s : {-1, 1}) {
            Path wing;
            wing.smooth({{s * 6.0f, 6}, {s * 36.0f, -8}, {s * 38.0f, 10}, {s * 30.0f, 24}, {s * 14.0f, 22}});
            c.fill(wing, w);
        }
        Path orb;
        orb.circle({0, 12}, 10);
        c.fill(orb, ink(hex("#fff6c0")));
        break;
    }
    default:
        // Reached by each id outside 1 to 20, among them 100, the default of drawWeakIcon.
        drawText(c, "？", 0, 2, 58, ink(W, 3));
        break;
    }
}

// Round gradient badge of radius 44 with the attribute's colour.
void badge(Canvas& c, Color col, bool dim) {
    // With half of its outline the badge reaches 46 units from the centre, inside the 50 that
    // drawWeakIcon gives to half the shorter side. The flag dim changes nothing but the strength
    // of the white ring.
    Path b;
    b.circle({0, 0}, 44);
    Style s = lined(Paint::radial(lighten(col, 0.35f), darken(col, 0.25f), {0.4f, 0.3f}, 0.8f), 4,
                    darken(col, 0.6f));
    s.shadow.on = true;
    s.shadow.offset = {0, 3};
    s.shadow.blur = 4;
    c.fill(b, s);
    Path ring;
    ring.circle({0, 0}, 38);
    c.stroke(ring, 3, withAlpha(hex("#ffffff"), dim ? 0.3f : 0.55f));
    Path gl;
    gl.ellipse({-8, -24}, 26, 12);
    c.fill(gl, withAlpha(hex("#ffffff"), 0.25f));
}

// ---- weapons ----------------------------------------------------------------------------

// Kind k is drawn as master/WeaponKinds.h names it (the titles of the weapon table follow it).
void weaponShape(Canvas& c, int kind) {
    // Most weapons are drawn upright, with the handle at positive y, and then tilted by one
    // rotation. The shapes reach up to about 98 units from the origin, which fits the 100 that
    // drawWeapon gives to half the shorter side.
    const Color K = hex("#2a1a24");
    auto st = [](Color col) { return ink(col, 3.5f); };
    switch (kind) {
    case 1: { // baseball bat: knob, taped grip, wooden barrel
        c.save();
        c.rotate(-40);
        Path bat;
        // Goes up the left side, over the top and down the right with mirrored control points. The
        // top curve does not touch its control point at y -90: its highest point is (-60 - 180 -
        // 60) / 4 = -75.
        bat.moveTo({-5, 66})
            .lineTo({-5, 24})
            .cubicTo({-6, 2}, {-15, -24}, {-15, -60})
            .quadTo({0, -90}, {15, -60})
            .cubicTo({15, -24}, {6, 2}, {5, 24})
            .lineTo({5, 66})
            .close();
        c.fill(bat, lined(Paint::horizontal(hex("#ffe0a8"), hex("#c8823a")), 3.5f, K));
        line(c, {{-7, -62}, {-5, -20}}, 3, withAlpha(hex("#ffffff"), 0.7f));
        Path tape;
        tape.roundRect(-6, 36, 12, 30, 3);
        c.fill(tape, st(hex("#d83a3a")));
        // Slanted wraps every 7 units. The last one runs from y 61 to 66 and so ends at the lower
        // edge of the tape.
        for (int i = 0; i < 4; ++i)
            line(c, {{-6, 40 + i * 7.0f}, {6, 45 + i * 7.0f}}, 2, hex("#ffb0a0"));
        Path knob;
        knob.ellipse({0, 70}, 12, 6);
        c.fill(knob, st(hex("#a8642a")));
        c.restore();
        break;
    }
    case 2: { // paper fan for comebacks
        c.save();
        c.rotate(-20);
        Path fan;
        fan.polygon({{-8, 60}, {8, 60}, {44, -60}, {-44, -60}});
        c.fill(fan, st(hex("#fff6e0")));
        // Seven folds spread like the fan's edges: from 1.5 units apart at the bottom to 11 at the
        // top. They stop 4 units short of both ends to stay off the outline.
        for (int i = -3; i <= 3; ++i)
            line(c, {{i * 1.5f, 56}, {i * 11.0f, -56}}, 2, hex("#c8b89a"));
        Path tape;
        tape.roundRect(-10, 30, 20, 36, 4);
        c.fill(tape, st(hex("#ff4a4a")));
        c.restore();
        break;
    }
    case 3: { // frying pan with an egg
        c.save();
        c.rotate(-35);
        Path hdl;
        hdl.roundRect(-7, 20, 14, 56, 6);
        c.fill(hdl, st(hex("#5a3a2a")));
        // Painted after the handle so that it hides the joint: the handle begins at y 20 and the
        // pan reaches down to -20 + 44 = 24.
        Path pan;
        pan.circle({0, -20}, 44);
        c.fill(pan, st(hex("#3a3a48")));
        Path inner;
        inner.circle({0, -20}, 34);
        c.fill(inner, Paint::radial(hex("#6a6a7a"), hex("#2a2a34")));
        Path egg;
        egg.smooth({{-14, -30}, {4, -36}, {18, -22}, {8, -6}, {-12, -8}});
        c.fill(egg, hex("#ffffff"));
        Path yolk;
        yolk.circle({2, -20}, 8);
        c.fill(yolk, ink(hex("#ffc21a"), 1.5f));
        c.restore();
        break;
    }
    case 4: { // squeaky toy hammer
        c.save();
        c.rotate(-30);
        Path h;
        h.roundRect(-6, -20, 12, 90, 6);
        c.fill(h, st(hex("#ffd23f")));
        Path head;
        head.roundRect(-40, -56, 80, 40, 16);
        c.fill(head, st(hex("#ff5a7a")));
        for (int s : {-1, 1}) {
            Path cap;
            // The caps cover x 30 to 46 and -46 to -30. The head ends at 40 on both sides, so each
            // cap overlaps it by 10 units and stands out by 6.
            cap.roundRect(s > 0 ? 30.0f : -46.0f, -58, 16, 44, 8);
            c.fill(cap, st(hex("#ffe6f0")));
        }
        c.restore();
        break;
    }
    case 5: { // spear
        c.save();
        c.rotate(40);
        Path sh;
        sh.roundRect(-5, -40, 10, 120, 5);
        c.fill(sh, st(hex("#a86a3a")));
        Path head;
        head.polygon({{0, -84}, {16, -44}, {0, -36}, {-16, -44}});
        c.fill(head, st(hex("#e0ecff")));
        Path tuft;
        tuft.ellipse({0, -34}, 10, 6);
        c.fill(tuft, st(hex("#ff3a3a")));
        c.restore();
        break;
    }
    case 6: { // boomerang, with the curve it flies back along
        c.save();
        c.translate(0, 12);
        c.rotate(-12);
        Path b;
        // The outer edge passes (0, 40) and the inner edge returns through (0, 12), which makes
        // the bend 28 units thick. The rounded tips come from the short curves between the two
        // edges.
        b.moveTo({-74, -26})
            .quadTo({-36, 34}, {0, 40})
            .quadTo({36, 34}, {74, -26})
            .quadTo({76, -46}, {58, -42})
            .quadTo({26, 8}, {0, 12})
            .quadTo({-26, 8}, {-58, -42})
            .quadTo({-76, -46}, {-74, -26})
            .close();
        c.fill(b, lined(Paint::vertical(hex("#ffc060"), hex("#d8702a")), 3.5f, K));
        for (int s : {-1, 1}) {
            Path band;
            band.moveTo({s * 50.0f, -18}).quadTo({s * 58.0f, -6}, {s * 44.0f, 8});
            c.stroke(band, 5, hex("#e03a3a"));
            Path dot;
            dot.circle({s * 26.0f, 18}, 4);
            c.fill(dot, hex("#fff2c0"));
        }
        c.restore();
        // Drawn after the restore, so the trail and its arrowhead keep their place when the
        // boomerang's shift or tilt is changed.
        Path trail;
        trail.smoothOpen({{70, 50}, {30, 78}, {-30, 76}, {-66, 52}});
        c.stroke(trail, 4, withAlpha(hex("#ffffff"), 0.9f));
        Path arrow;
        arrow.polygon({{-78, 40}, {-58, 46}, {-70, 62}});
        c.fill(arrow, hex("#ffffff"));
        break;
    }
    case 7: { // magic wand
        c.save();
        c.rotate(30);
        Path stick;
        stick.roundRect(-5, -30, 10, 100, 5);
        c.fill(stick, st(hex("#ffb0d8")));
        Path st2;
        st2.star({0, -48}, 34, 14, 5);
        Style ss = st(hex("#fff27a"));
        ss.gloss = 0.4f;
        c.fill(st2, ss);
        Path rib;
        rib.polygon({{0, -22}, {-22, -12}, {-18, 2}});
        c.fill(rib, st(hex("#7ac8ff")));
        c.restore();
        break;
    }
    case 8: { // water gun
        Path tank;
        tank.circle({-10, -34}, 22);
        c.fill(tank, st(hex("#7ad8ff")));
        Path bodyP;
        bodyP.roundRect(-50, -14, 96, 30, 12);
        c.fill(bodyP, st(hex("#3ac070")));
        Path barrel;
        barrel.roundRect(40, -8, 30, 14, 5);
        c.fill(barrel, st(hex("#ffd23f")));
        Path grip;
        grip.roundRect(-40, 8, 24, 46, 8);
        c.fill(grip, st(hex("#ff7a3a")));
        // Drops shrink as they fly: radius 4, 3 and 2 at x 80, 88 and 96. The last reaches x 98; a
        // fourth would be centred at 104, outside a square picture.
        for (int i = 0; i < 3; ++i) {
            Path d;
            d.circle({80 + i * 8.0f, -2 + i * 5.0f}, 4 - i);
            c.fill(d, hex("#7ad8ff"));
        }
        break;
    }
    case 9: { // drill: a spiral bit on a handle, spinning
        c.save();
        c.rotate(40);
        Path bit;
        bit.polygon({{-30, -6}, {0, -92}, {30, -6}});
        c.fill(bit, lined(Paint::horizontal(hex("#f0f4ff"), hex("#8a96b0")), 3.5f, K));
        for (int i = 0; i < 5; ++i) {
            // t is the way from the bit's base (0) to its tip (1), and each groove climbs from the
            // left edge at t0 to the right edge at t1. The first runs from (-28.2, -11.2) to
            // (24.9, -20.6). The fifth ends at t1 = 0.85; a sixth would pass the tip with 1.02.
            float t0 = 0.06f + i * 0.17f, t1 = t0 + 0.11f;
            Vec2 a{-30 + 30 * t0, -6 - 86 * t0}, b{30 - 30 * t1, -6 - 86 * t1};
            line(c, {a, b}, 3, hex("#4a5670"));
        }
        Path collar;
        collar.roundRect(-34, -10, 68, 16, 6);
        c.fill(collar, st(hex("#ffd23f")));
        Path body;
        body.roundRect(-22, 6, 44, 56, 14);
        c.fill(body, st(hex("#ff5a3a")));
        Path button;
        button.roundRect(-8, 20, 16, 10, 4);
        c.fill(button, st(hex("#fff2c0")));
        Path grip;
        grip.roundRect(-12, 60, 24, 26, 8);
        c.fill(grip, st(hex("#3a3a4a")));
        for (int s : {-1, 1}) {
            Path spin;
            spin.smoothOpen({{s * 40.0f, -30}, {s * 48.0f, -50}, {s * 38.0f, -68}});
            c.stroke(spin, 4, hex("#ffffff"));
        }
        c.restore();
        break;
    }
    // The sword doubles as the fallback, but drawWeapon clamps the kind to 1 to 10, so 10 is the
    // one value that arrives here.
    default: { // 10: sword, double-edged, with a crossguard
        c.save();
        c.rotate(-45);
        Path blade;
        blade.polygon({{-9, 34}, {-9, -62}, {0, -86}, {9, -62}, {9, 34}});
        c.fill(blade, lined(Paint::horizontal(hex("#ffffff"), hex("#a8bcd8")), 3.5f, K));
        line(c, {{0, 30}, {0, -74}}, 2.5f, hex("#7a8aa8"));
        Path guard;
        guard.roundRect(-32, 32, 64, 12, 6);
        c.fill(guard, st(hex("#ffd23f")));
        Path gem;
        gem.circle({0, 38}, 5);
        c.fill(gem, ink(hex("#ff3a6a"), 1.5f));
        Path grip;
        grip.roundRect(-6, 44, 12, 32, 4);
        c.fill(grip, st(hex("#5a3a8a")));
        for (int i = 0; i < 3; ++i)
            line(c, {{-6, 50 + i * 9.0f}, {6, 55 + i * 9.0f}}, 2.5f, hex("#fff0d0"));
        Path pommel;
        pommel.circle({0, 82}, 8);
        c.fill(pommel, st(hex("#ffd23f")));
        c.restore();
        break;
    }
    }
}

} // namespace

// Without an id the default of 100 selects the grey badge, the dimmed ring and the question mark
// together.
void drawWeakIcon(Canvas& c, const Args& a) {
    int id = a.integer("id", 100);
    float W = float(c.width()), H = float(c.height());
    c.save();
    c.translate(W / 2, H / 2);
    // The shorter side counts as 100 units, so the badge keeps its proportions at each size and
    // stays centred on a canvas that is not square.
    c.scale(std::min(W, H) / 100);
    badge(c, attrColor(id), id > 20);
    c.save();
    // Shrinks the symbol's radius of 40 to 31.2, which keeps it inside the badge's ring at radius
    // 38.
    c.scale(0.78f);
    drawSymbol(c, id);
    c.restore();
    c.restore();
}

void drawWeapon(Canvas& c, const Args& a) {
    // Out of range kinds take the nearest end: 0 becomes 1 and 15 becomes 10.
    int kind = std::clamp(a.integer("kind", 1), 1, 10);
    float W = float(c.width()), H = float(c.height());
    c.save();
    c.translate(W / 2, H / 2);
    c.scale(std::min(W, H) / 200);
    // Soft glow behind the weapon so it reads on every card colour.
    Path glow;
    glow.circle({0, 0}, 70);
    c.composite(blurred(c.maskOf(glow), 16, c.width(), c.height()), withAlpha(hex("#ffffff"), 0.55f));
    // A second canvas with the same size and transform, so its pixels line up with those of c. It
    // holds the weapon without the glow; if the weapon were drawn straight onto c, the alpha read
    // below would include the glow as well.
    Canvas shadowed(c.width(), c.height());
    shadowed.setTransform(c.transform());
    weaponShape(shadowed, kind);
    // The transform has to be undone here, because the mask and the copied image below are already
    // in whole picture pixels and must not be scaled again.
    c.restore();
    // Drop shadow of the whole weapon.
    Mask alpha;
    alpha.x0 = 0;
    alpha.y0 = 0;
    alpha.w = c.width();
    alpha.h = c.height();
    // The cast comes before the multiplication, so the product is formed as size_t and not as int.
    alpha.a.resize(size_t(alpha.w) * alpha.h);
    // The canvas stores four values per pixel with alpha as the fourth: pixel 10 is read at index
    // 43.
    for (size_t i = 0; i < alpha.a.size(); ++i)
        alpha.a[i] = shadowed.pixels()[i * 4 + 3];
    // Goes onto c before the weapon, so that the shifted shadow shows beside the weapon and not
    // over it.
    c.composite(blurred(shifted(alpha, {4, 8}), 6, c.width(), c.height()), withAlpha(hex("#2a1a30"), 0.35f));
    c.drawImage(shadowed, 0, 0);
}

// draw weaponaura attr=N : what a weapon card shows behind the weapon for its attribute (1-20): a
// glow of the attribute's colour, a ring of rays and the attribute's symbol scattered round the edge,
// so that the same kind of weapon looks different in every attribute.
void drawWeaponAura(Canvas& c, const Args& a) {
    // The clamp means that the question mark and the grey cannot appear here: attr 0 is drawn as
    // attribute 1 and 25 as 20.
    int id = std::clamp(a.integer("attr", 1), 1, 20);
    float W = float(c.width()), H = float(c.height());
    Color col = attrColor(id);
    c.save();
    c.translate(W / 2, H / 2);
    c.scale(std::min(W, H) / 200);
    Path disc;
    // The gradient ends in the same colour at alpha 0, so the glow fades out and shows no rim.
    disc.circle({0, 0}, 96);
    c.fill(disc,
           Paint::radial(withAlpha(lighten(col, 0.45f), 0.9f), withAlpha(col, 0.0f), {0.5f, 0.5f}, 0.5f));
    // Sixteen rays at 22.5 degrees fill the circle. The attribute turns the whole ring by 7
    // degrees per id, so id 3 starts at 21 degrees.
    for (int i = 0; i < 16; ++i) {
        c.save();
        c.rotate(i * 22.5f + id * 7.0f);
        Path ray;
        ray.polygon({{0, -30}, {-7, -96}, {7, -96}});
        // The ray's outer corners lie 96.3 units from the centre and the disc ends at 96; the
        // intersection trims the ray to the round edge.
        c.composite(intersect(c.maskOf(ray), c.maskOf(disc)), withAlpha(lighten(col, 0.6f), 0.45f));
        c.restore();
    }
    Path ring;
    ring.circle({0, 0}, 84);
    c.stroke(ring, 3, withAlpha(col, 0.55f));
    const Vec2 spots[6] = {{-72, -64}, {70, -70}, {-84, 18}, {84, 14}, {-60, 74}, {62, 76}};
    for (int k = 0; k < 6; ++k) {
        c.save();
        // Move, then turn, then scale: the symbol tilts about its own centre. Turning first would
        // swing its position around the middle of the card.
        c.translate(spots[k].x, spots[k].y);
        c.rotate(k % 2 ? 14.0f : -14.0f);
        // Copies 0 and 3 are the larger ones, with a radius of 17.6 against 14.4 for the rest.
        c.scale(k % 3 == 0 ? 0.44f : 0.36f);
        drawSymbol(c, id);
        c.restore();
    }
    c.restore();
}

// draw strategy family=N : the picture of a strategy card (families 1-20 boost an attribute;
// 30 shorter, 40 longer sorties, 50 no stage coins, 60 motivation back, 70 more coins).
void drawStrategy(Canvas& c, const Args& a) {
    int fam = a.integer("family", 1);
    float W = float(c.width()), H = float(c.height());
    // The colour is chosen here and the picture in the branches further down. A new family needs
    // an entry in both; without one it gets the amber card with the coin stack, as 70 does. A
    // family below 1 gets the grey and the question mark.
    Color col = fam <= 20   ? attrColor(fam)
                : fam == 30 ? hex("#3ac0ff")
                : fam == 40 ? hex("#6a7ad8")
                : fam == 50 ? hex("#8a8a9a")
                : fam == 60 ? hex("#ff6a8a")
                            : hex("#ffb21a");
    c.save();
    c.translate(W / 2, H / 2);
    // 180 units on the shorter side: the card and half of its outline take 85 of the 90 from the
    // centre, and the rest is left for the shadow.
    c.scale(std::min(W, H) / 180);
    Path card;
    card.roundRect(-82, -82, 164, 164, 26);
    Style cs = lined(Paint::vertical(lighten(col, 0.45f), darken(col, 0.15f)), 6, darken(col, 0.6f));
    cs.shadow.on = true;
    cs.shadow.offset = {0, 5};
    cs.shadow.blur = 6;
    c.fill(card, cs);
    // Sunburst behind the symbol.
    for (int i = 0; i < 12; ++i) {
        c.save();
        c.rotate(i * 30.0f);
        Path ray;
        ray.polygon({{0, 0}, {-12, -90}, {12, -90}});
        // The rays are 90 units long and the card ends at 82, so they are cut to its rounded
        // shape.
        c.composite(intersect(c.maskOf(ray), c.maskOf(card)), withAlpha(hex("#ffffff"), 0.16f));
        c.restore();
    }
    Path inner;
    inner.roundRect(-72, -72, 144, 144, 20);
    c.stroke(inner, 3, withAlpha(hex("#ffffff"), 0.7f));
    // The symbol alone, large: the family's label is the game's own text beside the card.
    c.save();
    // Enlarges the symbol's radius of 40 to 58, inside the white frame at 72.
    c.scale(1.45f);
    if (fam <= 20) {
        drawSymbol(c, fam);
    } else if (fam == 30 || fam == 40) {
        Path clock;
        clock.circle({0, 0}, 34);
        c.fill(clock, ink(hex("#ffffff")));
        line(c, {{0, 0}, {0, -22}}, 5, hex("#2a1a24"));
        // The short hand leans right for family 30 and left for 40, and the arrow below is
        // mirrored in the same way; that is how the two cards differ apart from their colour.
        line(c, {{0, 0}, {fam == 30 ? 14.0f : -14.0f, 8}}, 5, hex("#2a1a24"));
        Path arrow;
        if (fam == 30)
            arrow.polygon({{30, -40}, {50, -24}, {28, -14}});
        else
            arrow.polygon({{-30, -40}, {-50, -24}, {-28, -14}});
        c.fill(arrow, ink(hex("#ffe23a"), 2));
    } else if (fam == 50) {
        Path coin;
        coin.circle({0, 0}, 30);
        c.fill(coin, ink(hex("#ffd23f")));
        // Dark 12 under red 7 gives the slash an outline of 2.5 units on both sides.
        line(c, {{-36, 36}, {36, -36}}, 12, hex("#2a1a24"));
        line(c, {{-36, 36}, {36, -36}}, 7, hex("#ff4a4a"));
    } else if (fam == 60) {
        Path h;
        h.moveTo({0, 30}).cubicTo({-44, 2}, {-30, -38}, {0, -16}).cubicTo({30, -38}, {44, 2}, {0, 30});
        Style hs = ink(hex("#ff5a8a"));
        hs.gloss = 0.35f;
        c.fill(h, hs);
        drawText(c, "+", 26, -26, 36, ink(hex("#ffffff"), 2));
    } else {
        // Coins are painted from the lowest up, at y 20, 4 and -12. They are 24 units tall and 16
        // apart, so each one covers part of the coin below.
        for (int i = 0; i < 3; ++i) {
            Path coin;
            coin.ellipse({-14 + i * 14.0f, 20 - i * 16.0f}, 26, 12);
            c.fill(coin, ink(hex("#ffd23f")));
        }
        drawText(c, "×2", 22, -30, 28, ink(hex("#ffffff"), 2));
    }
    c.restore();
    c.restore();
}

// Symbol of an attribute on its own (for buttons and badges in the UI kit).
void drawAttrSymbol(Canvas& c, int id) {
    // Draws around the current origin with radius 40 and sets up no transform of its own; the
    // caller has to translate and scale first. It makes drawSymbol, which is local to this file,
    // usable elsewhere.
    drawSymbol(c, id);
}

} // namespace zk::art
