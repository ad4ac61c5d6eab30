// Effects and small pictograms: hit sparks, the critical strike, the draw machine and the icons
// that the UI kit puts on buttons, tabs and the header.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Text.h"

#include <cmath>

namespace zk::art {

namespace {

constexpr float kPi = 3.14159265f;
// inked() and the capsule dome share this outline colour, so separate pieces read as one drawing.
// Sparks, stars and the crown use a darker shade of their own colour instead.
const Color kInk = {0.16f, 0.1f, 0.14f, 1};

// Builds the house style for a flat shape: a vertical gradient from a lightened to a slightly
// darkened version of one colour, with a dark outline. Callers get the style by value and may add
// gloss or a shadow before filling.
Style inked(Color c, float line = 4) {
    Style s = lined(Paint::vertical(lighten(c, 0.25f), darken(c, 0.1f)), line, kInk);
    return s;
}

// Fills a star whose gradient runs from white in the middle to the given colour, which makes it
// look lit from inside. The outline is that same colour darkened by half, so no separate line
// colour has to be passed.
void burst(Canvas& c, Vec2 at, float r, float inner, int points, Color col, float rot) {
    Path p;
    p.star(at, r, inner, points, rot);
    Style s = lined(Paint::radial(hex("#ffffff"), col, {0.5f, 0.5f}, 0.55f), 4, darken(col, 0.5f));
    c.fill(p, s);
}

// Traces the heart from its bottom tip at (0, 30) up the left side to the notch at (0, -16) and
// back down the right. The control points of the two curves mirror each other about x = 0, so
// change them in pairs to keep it symmetrical.
void heartPath(Path& h, float s) {
    h.moveTo({0, 30 * s})
        .cubicTo({-44 * s, 2 * s}, {-30 * s, -38 * s}, {0, -16 * s})
        .cubicTo({30 * s, -38 * s}, {44 * s, 2 * s}, {0, 30 * s});
}

} // namespace

// draw spark kind=hit|crit|enemy|coin|petal|flash frame=1..3
void drawSpark(Canvas& c, const Args& a) {
    std::string kind = a.str("kind", "hit");
    // Only hit and crit use the frame number; the other kinds draw the same picture for each
    // frame. Out-of-range values are clamped, so frame 7 draws as frame 3.
    int f = std::clamp(a.integer("frame", 1), 1, 3);
    float W = float(c.width()), H = float(c.height());
    c.save();
    c.translate(W / 2, H / 2);
    // All shapes below are laid out around (0, 0) in a box 200 units across the shorter side. A
    // 400 by 300 canvas gives a scale of 1.5.
    float s = std::min(W, H) / 200;
    c.scale(s);
    if (kind == "hit") {
        // The star grows with the frame, to a radius of 66, 92 and then 118. The ring of dots
        // around it goes from 8 to 10 to 12 while each dot shrinks from 6.5 to 5 to 3.5, so the
        // sparks seem to fly off and die.
        float r = 40 + f * 26;
        burst(c, {0, 0}, r, r * 0.45f, 8, hex("#ffd23a"), f * 12.0f);
        for (int i = 0; i < 6 + f * 2; ++i) {
            float ang = i * 2 * kPi / (6 + f * 2);
            Path d;
            d.circle({std::cos(ang) * (r + 12), std::sin(ang) * (r + 12)}, 8 - f * 1.5f);
            c.fill(d, hex("#fff6a0"));
        }
    } else if (kind == "crit") {
        // Green-white slash that widens, then shatters.
        c.rotate(-30);
        // Frame f draws f + 1 slashes, spaced 26 apart and centred on zero: offsets -13 and 13 in
        // frame 1, then -26, 0 and 26 in frame 2. Both edges of a slash bow the same way, and the
        // upper one bows further with each frame, so the crescent thickens from 14 to 22 units at
        // its middle.
        for (int i = 0; i < f + 1; ++i) {
            Path sl;
            float off = (i - f * 0.5f) * 26;
            sl.moveTo({-96, off})
                .quadTo({0, off - 30 - f * 8.0f}, {96, off})
                .quadTo({0, off - 10}, {-96, off});
            Style st =
                lined(Paint::horizontal(withAlpha(hex("#44ffcf"), 0.1f), hex("#ffffff")), 3, hex("#1a8a6a"));
            c.fill(sl, st);
        }
        if (f == 3)
            for (int i = 0; i < 10; ++i) {
                Path sh;
                // Ten steps of 0.63 radians come to 6.3, close enough to a full turn that the
                // shards look evenly spread on a circle of radius 80.
                float ang = i * 0.63f;
                Vec2 p{std::cos(ang) * 80, std::sin(ang) * 80};
                sh.polygon({p, {p.x + 14, p.y + 4}, {p.x + 4, p.y + 16}});
                c.fill(sh, hex("#bfffe8"));
            }
    } else if (kind == "enemy") {
        burst(c, {0, 0}, 80, 30, 12, hex("#ff5a5a"), 0);
        drawText(c, "ドカッ", 0, 0, 44, inked(hex("#ffffff"), 5));
    } else if (kind == "coin") {
        Path coin;
        coin.circle({0, 0}, 80);
        Style cs =
            lined(Paint::radial(hex("#fff6b0"), hex("#f0a010"), {0.4f, 0.35f}, 0.8f), 8, hex("#8a5a00"));
        cs.gloss = 0.35f;
        c.fill(coin, cs);
        Path inner;
        inner.circle({0, 0}, 58);
        c.stroke(inner, 6, hex("#d08a00"));
        drawText(c, "K", 0, 2, 84, inked(hex("#fff27a"), 5));
    } else if (kind == "petal") {
        Path p;
        // The point at (0, 40) sits higher than its neighbours at y = 60, which makes the notch in
        // the petal's wide end.
        p.smooth({{0, -70}, {40, -20}, {20, 60}, {0, 40}, {-20, 60}, {-40, -20}});
        Style ps =
            lined(Paint::radial(hex("#ffffff"), hex("#ff9ac8"), {0.5f, 0.3f}, 0.8f), 3, hex("#d85a9a"));
        c.fill(p, ps);
    } else { // flash
        // Every kind not matched above ends up here, without the error that drawIcon gives for an
        // unknown name. The disc is used only as a mask: blurring it before colouring gives a soft
        // glow with no outline.
        Path p;
        p.circle({0, 0}, 96);
        c.composite(blurred(c.maskOf(p), 30, c.width(), c.height()), withAlpha(hex("#ffffff"), 0.9f));
    }
    // Undoes the centring and scaling, and the tilt that crit adds, so the caller's canvas gets
    // its own transform back.
    c.restore();
}

// draw gacha rank=1..3 : the capsule machine that draws the weapon, plainer to grander.
void drawGacha(Canvas& c, const Args& a) {
    int rank = std::clamp(a.integer("rank", 1), 1, 3);
    float W = float(c.width()), H = float(c.height());
    Color body = rank == 1 ? hex("#ff6a6a") : rank == 2 ? hex("#c0c8d8") : hex("#ffd23a");
    c.save();
    c.translate(W / 2, H / 2);
    // The machine is designed in a 400 by 500 box and scaled by the tighter side. An 800 by 600
    // canvas gives the smaller of 2 and 1.2, so it scales by 1.2 and keeps its proportions.
    c.scale(std::min(W / 400, H / 500));
    // Sixteen rays at 22.5 degrees make a full turn. They go down first so that the base and dome
    // cover their inner ends.
    if (rank == 3)
        for (int i = 0; i < 16; ++i) {
            c.save();
            c.rotate(i * 22.5f);
            Path ray;
            ray.polygon({{0, -40}, {-18, -250}, {18, -250}});
            c.fill(ray, withAlpha(hex("#fff6a0"), 0.45f));
            c.restore();
        }
    Path base;
    base.roundRect(-140, 20, 280, 210, 30);
    Style bs = inked(body, 6);
    bs.shadow.on = true;
    bs.shadow.offset = {0, 10};
    bs.shadow.blur = 10;
    c.fill(base, bs);
    // The dome spans y from -220 to 60 and the base starts at 20, so drawing the dome second makes
    // it sit in front of the base's upper edge.
    Path dome;
    dome.circle({0, -80}, 140);
    Style ds;
    ds.fill =
        Paint::radial(withAlpha(hex("#ffffff"), 0.9f), withAlpha(hex("#a8e0ff"), 0.7f), {0.35f, 0.3f}, 0.8f);
    ds.line = 6;
    ds.lineColor = kInk;
    c.fill(dome, ds);
    // Taken under the same transform the dome was drawn with. Each capsule is cut to this mask
    // further down, so a change to the transform in between would shift the cut away from the
    // glass.
    Mask domeMask = c.maskOf(dome);
    // The seed comes from the rank alone (5, 10 or 15), which gives each rank its own scatter of
    // capsules.
    Rng r(uint64_t(rank) * 5);
    const char* caps[] = {"#ff5a7a", "#5ab0ff", "#ffd23a", "#6ad06a", "#c07ae0"};
    for (int i = 0; i < 14; ++i) {
        Vec2 at{r.uniform(-100, 100), r.uniform(-60, 40)};
        Path cap;
        cap.circle(at, 30);
        Path top;
        top.rect(at.x - 30, at.y - 30, 60, 30);
        // Each capsule gets its own canvas because the white half and the dome cut must touch that
        // capsule alone, not the machine or the capsules already placed.
        Canvas tmp(c.width(), c.height());
        tmp.setTransform(c.transform());
        Style cs = inked(hex(caps[i % 5]), 3);
        tmp.fill(cap, cs);
        Path half;
        half.rect(at.x - 32, at.y, 64, 34);
        // Whitens the lower half of the capsule. The rectangle is a little wider and deeper than
        // the circle of radius 30, so the intersection is bounded by the circle itself, and only
        // its flat top at the capsule's centre shows.
        tmp.composite(intersect(tmp.maskOf(cap), tmp.maskOf(half)), hex("#ffffff"), 0.85f);
        // Capsule centres are drawn from a rectangle, not from the dome. One at (100, 40) lies
        // about 156 from the dome's centre, past its radius of 140, and would stick out without
        // this cut.
        tmp.clipTo(domeMask);
        c.save();
        // The temporary canvas already has the centring and scaling applied to its pixels. Drawing
        // it under the current transform would apply them a second time, so the transform is reset
        // for the copy and then restored.
        c.setTransform({});
        c.drawImage(tmp, 0, 0);
        c.restore();
    }
    // The highlight must come after the capsules to look like a reflection on glass in front of
    // them.
    Path shine;
    shine.ellipse({-60, -150}, 40, 22, -30);
    c.fill(shine, withAlpha(hex("#ffffff"), 0.7f));
    Path knob;
    knob.circle({0, 110}, 44);
    c.fill(knob, inked(hex("#ffffff"), 5));
    Path bar;
    bar.roundRect(-36, 102, 72, 16, 8);
    c.fill(bar, inked(darken(body, 0.2f), 3));
    Path slot;
    slot.roundRect(-112, 60, 50, 40, 10);
    c.fill(slot, inked(hex("#3a2a34"), 3));
    Style ts = inked(hex("#ffffff"), 6);
    drawText(c, rank == 3 ? "ゴールド" : rank == 2 ? "シルバー" : "ガチャ", 0, 195, 40, ts);
    c.restore();
}

// draw icon name=NAME [color=#hex] : pictograms for the UI kit (drawn in a 100-unit box).
void drawIcon(Canvas& c, const Args& a) {
    std::string name = a.str("name");
    float W = float(c.width()), H = float(c.height());
    // By default the icon is centred and fills the shorter side; x, y and size let it be placed
    // elsewhere on a larger canvas. A size of 200 doubles the 100-unit drawing.
    float ox = a.num("x", W / 2), oy = a.num("y", H / 2), size = a.num("size", std::min(W, H));
    Color col = a.color("color", hex("#ffffff"));
    c.save();
    c.translate(ox, oy);
    c.scale(size / 100);
    if (name == "coin") {
        Path p;
        p.circle({0, 0}, 40);
        Style s = inked(hex("#ffc21a"), 5);
        s.gloss = 0.35f;
        c.fill(p, s);
        Path in;
        in.circle({0, 0}, 29);
        c.stroke(in, 4, hex("#d08a00"));
        drawText(c, "K", 0, 1, 40, inked(hex("#fff27a"), 3));
    } else if (name == "star" || name == "star_blank") {
        Path p;
        p.star({0, 4}, 44, 20, 5);
        if (name == "star") {
            Style s = lined(Paint::vertical(hex("#fff7a0"), hex("#ffb000")), 5, hex("#8a5000"));
            s.gloss = 0.35f;
            s.shadow.on = true;
            s.shadow.offset = {0, 4};
            s.shadow.blur = 4;
            c.fill(p, s);
        } else {
            Style s = lined(Paint::vertical(hex("#d8d0e0"), hex("#a8a0b8")), 5, hex("#6a607a"));
            c.fill(p, s);
        }
    } else if (name == "people") {
        // A happy good-for-nothing lounging: the population of conquered クズ.
        Path head;
        head.circle({-6, -14}, 20);
        c.fill(head, inked(hex("#ffe0c8"), 4));
        Path body;
        body.roundRect(-34, 6, 64, 28, 14);
        c.fill(body, inked(hex("#8a7ad0"), 4));
        Path eyes;
        // The eyes are short flat strokes instead of dots, so the figure looks asleep, matching
        // the "z" by its head.
        eyes.moveTo({-16, -14}).lineTo({-8, -14});
        c.stroke(eyes, 3.5f, kInk);
        Path eyes2;
        eyes2.moveTo({0, -14}).lineTo({8, -14});
        c.stroke(eyes2, 3.5f, kInk);
        drawText(c, "z", 26, -34, 24, inked(hex("#ffffff"), 3));
    } else if (name == "heart") {
        Path h;
        heartPath(h, 1.15f);
        // White is the default when no colour is given, so it is taken to mean "unset" and
        // replaced by pink.
        Style s = inked(col.r > 0.99f && col.g > 0.99f ? hex("#ff5a8a") : col, 5);
        s.gloss = 0.35f;
        c.fill(h, s);
    } else if (name == "home") {
        Path roof;
        roof.polygon({{-42, -2}, {0, -40}, {42, -2}});
        Path house;
        house.roundRect(-30, -6, 60, 44, 6);
        c.fill(house, inked(col, 5));
        // The roof goes on after the walls so that its lower edge covers their top.
        c.fill(roof, inked(hex("#ff6a5a"), 5));
        Path door;
        door.roundRect(-9, 14, 18, 24, 4);
        c.fill(door, hex("#8a5a3a"));
    } else if (name == "deck") {
        for (int i = 0; i < 3; ++i) {
            c.save();
            // The cards fan out at -16, 0 and 16 degrees. The middle one is gold, and the last one
            // overlaps it.
            c.rotate(-16 + i * 16.0f);
            Path card;
            card.roundRect(-20, -34, 40, 60, 8);
            c.fill(card, inked(i == 1 ? hex("#ffd23a") : col, 4));
            c.restore();
        }
    } else if (name == "shop") {
        Path bag;
        bag.roundRect(-32, -14, 64, 52, 10);
        c.fill(bag, inked(col, 5));
        Path handle;
        handle.smoothOpen({{-16, -14}, {-14, -36}, {14, -36}, {16, -14}});
        // An open stroke has no outline of its own, so the line is drawn twice: 9 wide in ink,
        // then 4 wide in colour, which leaves a 2.5 rim on each side. The lock's shackle and the
        // check mark are built the same way.
        c.stroke(handle, 9, kInk);
        c.stroke(handle, 4, col);
        Path tag;
        tag.circle({0, 12}, 10);
        c.fill(tag, hex("#ff5a5a"));
    } else if (name == "collection") {
        Path book;
        book.roundRect(-34, -36, 68, 72, 8);
        c.fill(book, inked(col, 5));
        Path spine;
        spine.rect(-34, -36, 14, 72);
        c.fill(spine, hex("#ff8a5a"));
        Path st;
        st.star({8, 0}, 16, 7, 5);
        c.fill(st, hex("#ffc21a"));
    } else if (name == "maker") {
        Path face;
        face.circle({0, 0}, 38);
        c.fill(face, inked(col, 5));
        Path sm;
        sm.smoothOpen({{-18, 8}, {0, 22}, {18, 8}});
        c.stroke(sm, 5, kInk);
        for (float x : {-13.0f, 13.0f}) {
            Path e;
            e.ellipse({x, -8}, 4.5f, 7);
            c.fill(e, kInk);
        }
    } else if (name == "lock") {
        Path shackle;
        shackle.smoothOpen({{-20, -4}, {-20, -28}, {0, -40}, {20, -28}, {20, -4}});
        c.stroke(shackle, 14, kInk);
        c.stroke(shackle, 7, hex("#c8c8d8"));
        Path body;
        body.roundRect(-32, -8, 64, 48, 10);
        // The body is filled after the shackle to hide its open ends, which reach down to y = -4
        // while the body starts at -8.
        c.fill(body, inked(hex("#ffc21a"), 5));
        Path hole;
        hole.circle({0, 12}, 7);
        c.fill(hole, kInk);
    } else if (name == "check") {
        Path ck;
        ck.moveTo({-34, 0}).lineTo({-10, 24}).lineTo({36, -28});
        c.stroke(ck, 22, kInk);
        // As with the heart, the white default is swapped, here for green.
        c.stroke(ck, 13, col.r > 0.99f && col.g > 0.99f && col.b > 0.99f ? hex("#4ad06a") : col);
    } else if (name == "arrow") {
        Path ar;
        ar.polygon({{-30, -40}, {34, 0}, {-30, 40}, {-16, 0}});
        Style s = inked(col, 5);
        s.gloss = 0.3f;
        c.fill(ar, s);
    } else if (name == "video") {
        Path sc;
        sc.roundRect(-40, -28, 80, 56, 14);
        c.fill(sc, inked(hex("#ff4a5a"), 5));
        Path tri;
        tri.polygon({{-10, -15}, {16, 0}, {-10, 15}});
        c.fill(tri, hex("#ffffff"));
    } else if (name == "share") {
        // A speech bubble with a little bird: "post it".
        Path bub;
        bub.roundRect(-40, -30, 80, 56, 22);
        Path tail;
        tail.polygon({{-18, 20}, {-6, 24}, {-26, 40}});
        // The tail goes first so that the bubble's fill hides the outline where the two join.
        // Drawn the other way round, a dark line would cross the bubble.
        c.fill(tail, inked(hex("#4ab0ff"), 5));
        c.fill(bub, inked(hex("#4ab0ff"), 5));
        Path bird;
        bird.smooth({{-14, 6}, {-6, -8}, {10, -12}, {20, -6}, {12, 2}, {0, 10}});
        c.fill(bird, hex("#ffffff"));
    } else if (name == "crown") {
        Path cr;
        cr.polygon({{-38, 22}, {-42, -20}, {-20, 0}, {0, -32}, {20, 0}, {42, -20}, {38, 22}});
        Style s = lined(Paint::vertical(lighten(col, 0.5f), darken(col, 0.15f)), 5, darken(col, 0.65f));
        s.gloss = 0.3f;
        s.shadow.on = true;
        s.shadow.offset = {0, 4};
        s.shadow.blur = 4;
        c.fill(cr, s);
        for (float x : {-20.0f, 0.0f, 20.0f}) {
            Path g;
            g.circle({x, 10}, 5);
            c.fill(g, x == 0 ? hex("#ff3a5a") : hex("#3ac0ff"));
        }
    } else if (name == "up" || name == "down") {
        // Up is red and down is blue whatever colour was asked for. The two polygons are mirror
        // images about y = 0, so a change to one belongs in the other as well.
        bool up = name == "up";
        Path ar;
        if (up)
            ar.polygon({{0, -42}, {36, 0}, {14, 0}, {14, 40}, {-14, 40}, {-14, 0}, {-36, 0}});
        else
            ar.polygon({{0, 42}, {36, 0}, {14, 0}, {14, -40}, {-14, -40}, {-14, 0}, {-36, 0}});
        Style s = inked(up ? hex("#ff5a4a") : hex("#4a8aff"), 5);
        s.gloss = 0.3f;
        c.fill(ar, s);
    } else if (name == "gift") {
        Path box;
        box.roundRect(-34, -10, 68, 48, 6);
        c.fill(box, inked(hex("#ff6a8a"), 5));
        Path lid;
        lid.roundRect(-40, -24, 80, 18, 5);
        c.fill(lid, inked(hex("#ff8aa8"), 5));
        Path rib;
        // The ribbon runs from the lid's top at -24 to the box's bottom at 38, hence the height of
        // 62. It is drawn last to lie over both.
        rib.rect(-6, -24, 12, 62);
        c.fill(rib, hex("#ffd23a"));
    } else if (name == "pillow") {
        Path p;
        p.roundRect(-40, -22, 80, 44, 20);
        c.fill(p, inked(hex("#fff0fa"), 5));
        drawText(c, "Zzz", 8, -34, 26, inked(hex("#8a6ad8"), 3));
    } else if (name == "back") {
        Path ar;
        ar.polygon({{30, -36}, {-30, 0}, {30, 36}, {18, 0}});
        c.fill(ar, inked(col, 5));
    } else {
        a.fail("unknown icon '" + name + "'");
    }
    c.restore();
}

} // namespace zk::art
