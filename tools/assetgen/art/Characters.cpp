// The cast: four girls of the invasion, the shopkeeper, the mascot and the TV.
//
// Every character is drawn by one humanoid renderer in a unit space of about 200 units from
// feet (y = 0) to the top of the head (y = -200), facing right in battle poses and the viewer in
// story portraits. A `Look` says what makes each one recognisable: hair, outfit, colours, props.
//
// Index: Look table, limbs and body, hair, face (expressions), props, poses, views.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Text.h"

#include <cmath>

namespace zk::art {

namespace {

constexpr float kPi = 3.14159265f;
// Outline width in figure units. The body parts, the mascot's body and the TV's case share it, so
// they keep one line weight when a view scales the whole figure.
constexpr float kLine = 3.4f;

// Picks a case in both backHair and frontHair, which together make up one hairstyle. Neither
// switch has a default, so a value added here needs a case in each, or that half of the hair is
// left out.
enum class Hair { TwinTails, SidePony, LongMessy, CatHood, Bun };
// Selects more than clothes. Hoodie also brings half-lidded eyes, an extra head tilt, covered
// hands and the pillow, CatHoodie the cat mouth and the phone, and Sailor the sword. Giving one of
// these outfits to another character hands over those traits too.
enum class Outfit { ConquerorCoat, Sailor, Hoodie, CatHoodie, Apron };

// The table below fills these members by position, so reordering them shifts each row's values.
// Skin comes last with a default so that rows can leave it out.
struct Look {
    const char* key;
    Hair hair;
    Outfit outfit;
    // hairC also tints the eyebrows. mainC fills the main garment, and for the CatHood hair it
    // colours the hood, ears and rim as well, so that hood and hoodie match.
    Color hairC, eyeC, mainC, subC, accentC;
    Color skin{1.0f, 0.905f, 0.85f, 1};
};

const Look kLooks[] = {
    {"pelka", Hair::TwinTails, Outfit::ConquerorCoat, hex("#ff5a7e"), hex("#e8283c"), hex("#3b2a55"),
     hex("#ff4545"), hex("#ffd23f")},
    {"milte", Hair::SidePony, Outfit::Sailor, hex("#4a8dff"), hex("#2a64d8"), hex("#ffffff"), hex("#3a6fe0"),
     hex("#ff4f6a")},
    {"suzune", Hair::LongMessy, Outfit::Hoodie, hex("#8b4fd6"), hex("#9a5cf0"), hex("#cdb2f4"),
     hex("#76319f"), hex("#ffe3f6")},
    {"nekoko", Hair::CatHood, Outfit::CatHoodie, hex("#ffd447"), hex("#2fbf6a"), hex("#f5b91c"),
     hex("#2b2b36"), hex("#ff7aa8")},
    {"rokona", Hair::Bun, Outfit::Apron, hex("#c4643a"), hex("#d04a2a"), hex("#ff5454"), hex("#fff6ea"),
     hex("#3fae6a")},
};

// Returns a pointer into the static table, so it stays valid for the whole run and nobody frees
// it. The mascot, the TV and unknown names give null, which callers have to handle. "rokuna" is
// accepted as a second spelling of "rokona".
const Look* lookFor(const std::string& who) {
    std::string k = who == "rokuna" ? "rokona" : who;
    for (auto& l : kLooks)
        if (k == l.key) return &l;
    return nullptr;
}

// The common look of a filled part: a gradient from 12% lighter to `shade` darker, with an outline
// colour derived from the same fill. Callers that need another ink, such as the hands, overwrite
// lineColor afterwards.
Style part(Color fill, float shade = 0.16f) {
    Style s = lined(Paint::vertical(lighten(fill, 0.12f), darken(fill, shade)), kLine, inkOf(fill));
    return s;
}

Path capsule(Vec2 a, Vec2 b, float ra, float rb) {
    float dx = b.x - a.x, dy = b.y - a.y, len = std::max(0.001f, std::hypot(dx, dy));
    float ang = std::atan2(dy, dx);
    std::vector<Vec2> pts;
    for (int i = 0; i <= 12; ++i) {
        float t = ang + kPi / 2 + kPi * i / 12;
        pts.push_back({b.x + std::cos(t) * rb, b.y + std::sin(t) * rb});
    }
    for (int i = 0; i <= 12; ++i) {
        float t = ang - kPi / 2 + kPi * i / 12;
        pts.push_back({a.x + std::cos(t) * ra, a.y + std::sin(t) * ra});
    }
    // Reverse order keeps the contour the same way round as the rest of the paths.
    (void)len;
    Path p;
    p.polygon(pts);
    return p;
}

// With y growing downwards, a positive angle turns clockwise on screen, so a point hanging below
// the centre moves towards -x. Limbs swing the other way round, which is why drawLeg and drawArm
// pass -deg. A point 30 below the centre turned by -30 lands 15 to the right and 26 below.
Vec2 rotAround(Vec2 p, Vec2 c, float deg) {
    float r = deg * kPi / 180, cs = std::cos(r), sn = std::sin(r);
    Vec2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

// ---- pose -------------------------------------------------------------------------------

struct Pose {
    // Ignored while `sitting` is set, because drawFigure then places both legs itself.
    float legL = 0, legR = 0;  // degrees from straight down, positive swings forward (+x)
    float armL = 8, armR = -8; // degrees; arms hang from the shoulders
    // Overrides armL and armR. It also changes the painting order: the arms leave their places
    // around the torso and are drawn last, over the head.
    bool armsUp = false;       // victory
    // Positive values raise the body. The drawing functions negate it because y grows downwards,
    // and the ground shadow is drawn without it, so a raised figure leaves its shadow on the
    // floor.
    float bob = 0;             // body lift
    float headTilt = 0;        // degrees
    bool sitting = false;
};

// Names without a branch, among them "stand" and "down", give the default standing pose rather
// than an error. In walk1 and walk3 the legs swap angles and each arm swings against the leg on
// its side. walk2 and walk4 are the passing steps, with the body 5 units higher.
Pose poseNamed(const std::string& name, const Look* look) {
    Pose p;
    if (name == "walk1") {
        p.legL = 32, p.legR = -28, p.armL = -28, p.armR = 30, p.bob = 1;
    } else if (name == "walk2") {
        p.legL = 6, p.legR = -4, p.armL = -6, p.armR = 8, p.bob = 6;
    } else if (name == "walk3") {
        p.legL = -28, p.legR = 32, p.armL = 30, p.armR = -28, p.bob = 1;
    } else if (name == "walk4") {
        p.legL = -4, p.legR = 6, p.armL = 8, p.armR = -6, p.bob = 6;
    } else if (name == "win") {
        p.armsUp = true, p.bob = 10, p.legL = 10, p.legR = -10;
    } else if (name == "rest") {
        p.sitting = true, p.headTilt = -8;
    }
    // Added to the pose's own tilt instead of replacing it: resting gives -8 + 5 = -3 degrees.
    // Views that build a Pose directly, such as the portraits, the icon and the cut-in, do not
    // pass through here and keep the head straight.
    if (look && look->outfit == Outfit::Hoodie) p.headTilt += 5; // always a little slumped
    return p;
}

// ---- face -------------------------------------------------------------------------------

// Draws the features of expression `e` on a head centred at the origin (radius ~56), with the
// features shifted by `shift` (3/4 view) and eyes of colour `eye`.
void drawEye(Canvas& c, Vec2 at, float rx, float ry, Color eye, bool left) {
    // Painted from back to front: white, iris, pupil, two highlights, then the lid over the top
    // edge. Nearly every offset and radius is a fraction of rx or ry, so an expression can widen
    // or narrow the eye without the parts drifting.
    Path white;
    white.ellipse(at, rx, ry);
    c.fill(white, solidStyle(hex("#ffffff"), 2.6f, hex("#3a2430")));
    Path iris;
    // The iris is small enough to need no clipping. With ry = 14 its centre sits 1.68 low and its
    // radius is 11.2, so it ends 12.88 below the eye's centre, inside the white's 14.
    iris.ellipse({at.x + (left ? 0.5f : 0.5f), at.y + ry * 0.12f}, rx * 0.82f, ry * 0.8f);
    Style is;
    is.fill = Paint::vertical(darken(eye, 0.45f), lighten(eye, 0.3f));
    c.fill(iris, is);
    Path pupil;
    pupil.ellipse({at.x + 0.5f, at.y + ry * 0.18f}, rx * 0.38f, ry * 0.42f);
    c.fill(pupil, hex("#2a1822"));
    Path hi1, hi2;
    hi1.ellipse({at.x - rx * 0.32f, at.y - ry * 0.32f}, rx * 0.3f, ry * 0.24f);
    hi2.circle({at.x + rx * 0.35f, at.y + ry * 0.45f}, rx * 0.14f);
    c.fill(hi1, hex("#ffffff"));
    c.fill(hi2, withAlpha(hex("#ffffff"), 0.85f));
    // Upper lid line.
    Path lid;
    // The lid reaches 15% past the white on both sides and arches just above it, which covers the
    // upper part of the white's thinner outline.
    lid.smoothOpen({{at.x - rx * 1.15f, at.y - ry * 0.55f},
                    {at.x, at.y - ry * 1.08f},
                    {at.x + rx * 1.15f, at.y - ry * 0.6f}});
    c.stroke(lid, 4.2f, hex("#2a1822"));
}

void arcLine(Canvas& c, Vec2 a, Vec2 mid, Vec2 b, float w, Color col) {
    Path p;
    p.smoothOpen({a, mid, b});
    c.stroke(p, w, col);
}

// Expects the canvas origin at the head's centre. Callers must skip expression 0, since any number
// outside 1 to 12 ends in the knocked-out face. `look` is null for the mascot and the TV, which
// then get ink-coloured brows and none of the outfit-based variants. `shift` moves eyes, blush,
// brows and mouth together.
void drawFace(Canvas& c, int expr, float shift, Color eye, const Look* look) {
    const Color ink = hex("#3a2430");
    float ex = 20, ey = 6;
    Vec2 L{shift - ex, ey}, R{shift + ex, ey};
    // Blush first so that eyes sit above it.
    for (Vec2 b : {Vec2{shift - 33, 24}, Vec2{shift + 33, 24}}) {
        Path p;
        p.ellipse(b, 9, 5);
        c.fill(p, withAlpha(hex("#ff7f9a"), expr == 8 ? 0.75f : 0.38f));
    }
    // The middle point lies 10 units above the ends, so each closed eye arches upwards.
    auto happyEyes = [&] {
        arcLine(c, {L.x - 9, L.y + 3}, {L.x, L.y - 7}, {L.x + 9, L.y + 3}, 4.4f, ink);
        arcLine(c, {R.x - 9, R.y + 3}, {R.x, R.y - 7}, {R.x + 9, R.y + 3}, 4.4f, ink);
    };
    // The sign of `droop` sets the mood: the sleepy face passes 4 and its eyes sag downwards, the
    // embarrassed one passes -3 and they bow upwards.
    auto lineEyes = [&](float droop) {
        arcLine(c, {L.x - 9, L.y}, {L.x, L.y + droop}, {L.x + 9, L.y}, 4.2f, ink);
        arcLine(c, {R.x - 9, R.y}, {R.x, R.y + droop}, {R.x + 9, R.y}, 4.2f, ink);
    };
    auto halfEyes = [&] {
        // Lazy half-lidded eyes: the lower half of an eye under a flat lid.
        for (Vec2 e : {L, R}) {
            c.save();
            Path eyeP;
            eyeP.ellipse({e.x, e.y + 3}, 10, 9);
            // The visible part is the overlap of two masks. The ellipse spans e.y - 6 to e.y + 12
            // and the rectangle starts at e.y + 1, so only the strip from +1 to +12 is left.
            Mask clip = c.maskOf(eyeP);
            Path halfP;
            halfP.rect(e.x - 12, e.y + 1, 24, 14);
            Mask half = intersect(clip, c.maskOf(halfP));
            c.composite(half, hex("#ffffff"));
            Path irisP;
            irisP.ellipse({e.x + 1, e.y + 6}, 7, 7);
            // Iris and pupil are cut with the same half mask as the white. The iris alone would
            // stretch from e.y - 1 to e.y + 13 and show both above the lid and below the eye.
            c.composite(intersect(c.maskOf(irisP), half), darken(eye, 0.2f));
            Path pupilP;
            pupilP.circle({e.x + 1, e.y + 7}, 3);
            c.composite(intersect(c.maskOf(pupilP), half), hex("#2a1822"));
            Path lid;
            lid.moveTo({e.x - 11, e.y + 1}).lineTo({e.x + 11, e.y + 1});
            // Drawn last, along the straight upper edge of the mask, so the cut is hidden under
            // the thick lid line.
            c.stroke(lid, 4.4f, ink);
            c.restore();
        }
    };
    // Works on heights above the eye centre at y = 6. The angry face passes (6, -2): the outer
    // ends sit at 6 - 20 + 2 = -16 + 4 = -12, and the inner ends 6 units lower at -6. A positive
    // `lift` raises the whole brow.
    auto brows = [&](float tiltIn, float lift) {
        for (int side : {-1, 1}) {
            Vec2 e = side < 0 ? L : R;
            Vec2 a{e.x - 9, e.y - 20 - lift + (side < 0 ? -tiltIn : tiltIn) * 0};
            Vec2 b{e.x + 9, e.y - 20 - lift};
            // tiltIn > 0: inner ends down (angry); < 0: inner ends up (worried)
            if (side < 0)
                b.y += tiltIn;
            else
                a.y += tiltIn;
            Path p;
            p.moveTo(a).lineTo(b);
            // A brow takes a darker tone of the hair, or of the ink when the character has no
            // Look.
            c.stroke(p, 3.6f, darken(look ? look->hairC : ink, 0.45f));
        }
    };
    // The kinds are private numbers used by the expression switch below. A number without a branch
    // draws no mouth at all.
    auto mouth = [&](int kind) {
        Vec2 m{shift, 31};
        if (kind == 0) { // small smile
            arcLine(c, {m.x - 7, m.y - 1}, {m.x, m.y + 4}, {m.x + 7, m.y - 1}, 3.4f, ink);
        } else if (kind == 1) { // open happy
            Path p;
            p.moveTo({m.x - 10, m.y - 3})
                .quadTo({m.x, m.y - 1}, {m.x + 10, m.y - 3})
                .quadTo({m.x, m.y + 16}, {m.x - 10, m.y - 3});
            c.fill(p, solidStyle(hex("#b8324a"), 2.4f, ink));
            Path t;
            t.ellipse({m.x, m.y + 6}, 5, 3);
            c.fill(t, hex("#ff8a9a"));
        } else if (kind == 2) { // frown
            arcLine(c, {m.x - 8, m.y + 3}, {m.x, m.y - 3}, {m.x + 8, m.y + 3}, 3.6f, ink);
        } else if (kind == 3) { // O
            Path p;
            p.ellipse({m.x, m.y + 2}, 5.5f, 7);
            c.fill(p, solidStyle(hex("#b8324a"), 2.4f, ink));
        } else if (kind == 4) { // cat mouth
            // Two sagging arcs that share the point (m.x, m.y - 1). That point has to stay the
            // same in both calls, or the mouth splits in the middle.
            arcLine(c, {m.x - 9, m.y - 2}, {m.x - 4.5f, m.y + 4}, {m.x, m.y - 1}, 3.2f, ink);
            arcLine(c, {m.x, m.y - 1}, {m.x + 4.5f, m.y + 4}, {m.x + 9, m.y - 2}, 3.2f, ink);
        } else if (kind == 5) { // smirk
            arcLine(c, {m.x - 7, m.y + 1}, {m.x + 2, m.y + 3}, {m.x + 9, m.y - 4}, 3.4f, ink);
        } else if (kind == 6) { // wavy
            Path p;
            p.smoothOpen(
                {{m.x - 10, m.y}, {m.x - 5, m.y - 3}, {m.x, m.y}, {m.x + 5, m.y - 3}, {m.x + 10, m.y}});
            c.stroke(p, 3.2f, ink);
        } else if (kind == 7) { // jagged shock
            Path p;
            p.polygon({{m.x - 11, m.y - 4}, {m.x + 11, m.y - 4}, {m.x + 8, m.y + 8}, {m.x - 8, m.y + 8}});
            c.fill(p, solidStyle(hex("#ffffff"), 2.6f, ink));
            Path z;
            z.moveTo({m.x - 9, m.y + 2})
                .lineTo({m.x - 5, m.y - 1})
                .lineTo({m.x - 1, m.y + 3})
                .lineTo({m.x + 3, m.y - 1})
                .lineTo({m.x + 7, m.y + 2});
            c.stroke(z, 2.2f, ink);
        } else if (kind == 8) { // big grin
            Path p;
            p.moveTo({m.x - 13, m.y - 4})
                .quadTo({m.x, m.y}, {m.x + 13, m.y - 4})
                .quadTo({m.x, m.y + 19}, {m.x - 13, m.y - 4});
            c.fill(p, solidStyle(hex("#b8324a"), 2.4f, ink));
            Path t;
            t.moveTo({m.x - 10, m.y - 2.5f})
                .quadTo({m.x, m.y + 1}, {m.x + 10, m.y - 2.5f})
                .lineTo({m.x + 8, m.y + 1})
                .quadTo({m.x, m.y + 4}, {m.x - 8, m.y + 1});
            c.fill(t, hex("#ffffff"));
        }
    };
    // A closed drop hanging from `at`, made of two mirrored curves. A quadratic curve only gets
    // halfway to its control point, so controls 6 units out give a drop about 6 wide in total.
    auto tear = [&](Vec2 at, float len) {
        Path p;
        p.moveTo({at.x, at.y})
            .quadTo({at.x - 6, at.y + len * 0.6f}, {at.x, at.y + len})
            .quadTo({at.x + 6, at.y + len * 0.6f}, {at.x, at.y});
        c.fill(p, solidStyle(hex("#8fd4ff"), 1.6f, hex("#3a78b8")));
    };
    auto sweat = [&](Vec2 at) {
        Path p;
        p.moveTo({at.x, at.y})
            .quadTo({at.x - 7, at.y + 10}, {at.x, at.y + 14})
            .quadTo({at.x + 7, at.y + 10}, {at.x, at.y});
        c.fill(p, solidStyle(hex("#bfe8ff"), 2, hex("#3a78b8")));
    };
    bool lazy = look && look->outfit == Outfit::Hoodie;
    bool cat = look && look->outfit == Outfit::CatHoodie;
    // faceNumber limits requested faces to 0 to 12, so the default branch is reached only by the
    // "down" pose, which passes 13 itself. Each case draws its eyes before the things that lie
    // over them, such as tears and sparkles.
    switch (expr) {
    case 1: // normal
        if (lazy) {
            halfEyes();
            mouth(0);
        } else {
            drawEye(c, L, 10.5f, 14, eye, true);
            drawEye(c, R, 10.5f, 14, eye, false);
            mouth(cat ? 4 : 0);
        }
        brows(0, 0);
        break;
    case 2: // happy
        happyEyes();
        mouth(1);
        break;
    case 3: // angry
        drawEye(c, L, 10, 12, eye, true);
        drawEye(c, R, 10, 12, eye, false);
        brows(6, -2);
        mouth(2);
        break;
    case 4: // surprised
        drawEye(c, L, 11, 15.5f, eye, true);
        drawEye(c, R, 11, 15.5f, eye, false);
        brows(-3, 5);
        mouth(3);
        break;
    case 5: // sad
        drawEye(c, L, 10, 13, eye, true);
        drawEye(c, R, 10, 13, eye, false);
        brows(-6, 1);
        mouth(2);
        break;
    case 6: // smug
        halfEyes();
        brows(3, 0);
        mouth(cat ? 4 : 5);
        break;
    case 7: // sleepy
        lineEyes(4);
        mouth(3);
        // These letters go through the canvas transform like the shapes do, so they grow and tilt
        // with the head. They stand up and to the right of it, outside the face.
        drawText(c, "z", shift + 48, -44, 22, solidStyle(hex("#7a6ad8"), 2.5f, hex("#ffffff")));
        drawText(c, "Z", shift + 62, -62, 30, solidStyle(hex("#7a6ad8"), 2.5f, hex("#ffffff")));
        break;
    case 8: // embarrassed
        lineEyes(-3);
        brows(-4, 2);
        mouth(6);
        sweat({shift + 44, -18});
        break;
    case 9: // crying
        happyEyes();
        brows(-6, 2);
        mouth(1);
        tear({L.x, L.y + 8}, 26);
        tear({R.x, R.y + 8}, 26);
        break;
    case 10: // shocked
        for (Vec2 e : {L, R}) {
            Path p;
            p.ellipse(e, 10, 13);
            c.fill(p, solidStyle(hex("#ffffff"), 3, ink));
            Path d;
            d.circle({e.x, e.y + 1}, 2.6f);
            c.fill(d, ink);
        }
        brows(-5, 7);
        mouth(7);
        sweat({shift - 46, -20});
        break;
    case 11: // beaming
        drawEye(c, L, 11, 14.5f, eye, true);
        drawEye(c, R, 11, 14.5f, eye, false);
        // The sparkles have to follow drawEye, since they lie across the pupils it paints.
        for (Vec2 e : {L, R}) {
            Path s;
            s.star({e.x + 3, e.y + 2}, 5, 2, 4);
            c.fill(s, hex("#ffffff"));
        }
        brows(-2, 3);
        mouth(8);
        break;
    case 12: // determined
        drawEye(c, L, 10.5f, 12.5f, eye, true);
        drawEye(c, R, 10.5f, 12.5f, eye, false);
        brows(5, 0);
        mouth(5);
        break;
    default: // 13: knocked out (swirls)
        for (Vec2 e : {L, R}) {
            // Each eye is a spiral of 40 points. The angle advances 0.45 radians a step, 17.55 in
            // all or about 2.8 turns, while the radius grows from 1 to 11.92.
            std::vector<Vec2> pts;
            for (int i = 0; i < 40; ++i) {
                float t = i * 0.45f, r = 1 + i * 0.28f;
                pts.push_back({e.x + std::cos(t) * r, e.y + std::sin(t) * r});
            }
            Path p;
            p.smoothOpen(pts);
            c.stroke(p, 2.8f, ink);
        }
        mouth(6);
        break;
    }
}

// ---- hair and head ----------------------------------------------------------------------

void backHair(Canvas& c, const Look& l, float tilt) {
    // Coordinates are relative to the head's centre, which drawFigure has already moved and
    // tilted, so the tilt must not be applied again here. Being painted before the body, long
    // shapes fall behind it: the twin tails end at y = 92, which is hip height at -38 in figure
    // space.
    Style s = part(l.hairC, 0.22f);
    switch (l.hair) {
    case Hair::TwinTails: {
        for (int side : {-1, 1}) {
            Path t;
            float x = side * 52;
            t.smooth({{x, -30},
                      {x + side * 26, -4},
                      {x + side * 30, 40},
                      {x + side * 18, 78},
                      {x + side * 4, 92},
                      {x + side * 6, 50},
                      {x - side * 4, 10}});
            c.fill(t, s);
            Path tie;
            tie.circle({x + side * 2, -30}, 9);
            c.fill(tie, part(l.accentC));
        }
        break;
    }
    case Hair::SidePony: {
        Path t;
        t.smooth({{-40, -34}, {-70, -10}, {-82, 30}, {-74, 70}, {-62, 86}, {-58, 50}, {-50, 8}});
        c.fill(t, s);
        Path tie;
        tie.ellipse({-44, -30}, 10, 8);
        c.fill(tie, part(hex("#ffffff")));
        break;
    }
    case Hair::LongMessy: {
        Path t;
        t.smooth({{-56, -30},
                  {-70, 20},
                  {-76, 70},
                  {-60, 110},
                  {-34, 96},
                  {0, 118},
                  {34, 96},
                  {60, 112},
                  {74, 70},
                  {70, 20},
                  {56, -30}});
        c.fill(t, s);
        break;
    }
    case Hair::CatHood: {
        // The hood sits behind the head with two cat ears.
        Path hood;
        hood.smooth({{-66, 10},
                     {-70, -40},
                     {-50, -74},
                     {0, -86},
                     {50, -74},
                     {70, -40},
                     {66, 10},
                     {40, 34},
                     {-40, 34}});
        // The hood belongs to the clothes, so it uses mainC and not the hair style `s`. frontHair
        // adds its rim later, and the head ends up between the two.
        c.fill(hood, part(l.mainC));
        for (int side : {-1, 1}) {
            Path ear;
            ear.polygon({{side * 28.0f, -72}, {side * 62.0f, -104}, {side * 62.0f, -54}});
            c.fill(ear, part(l.mainC));
            Path in;
            in.polygon({{side * 40.0f, -70}, {side * 56.0f, -90}, {side * 56.0f, -62}});
            c.fill(in, hex("#ffb3c8"));
        }
        break;
    }
    case Hair::Bun: {
        Path bun;
        // The circle spans y = -90 to -42 and the head's top is at -51, so the head painted
        // afterwards hides the bun's lower edge.
        bun.circle({6, -66}, 24);
        c.fill(bun, s);
        Path stick;
        stick.moveTo({-18, -78}).lineTo({34, -60});
        c.stroke(stick, 4, hex("#7a4a2a"));
        break;
    }
    }
    (void)tilt;
}

// The hair outlines and face features are laid out around this 56 by 51 ellipse, so changing it
// means adjusting them too. It comes after the back hair and before the face. The outline colour
// is the one drawArm gives to hands.
void headShape(Canvas& c, const Look& l) {
    Path head;
    head.ellipse({0, 0}, 56, 51);
    Style s = lined(Paint::radial(lighten(l.skin, 0.25f), darken(l.skin, 0.06f), {0.45f, 0.35f}, 0.75f),
                    kLine, hex("#7a4438"));
    c.fill(head, s);
}

void frontHair(Canvas& c, const Look& l) {
    // Runs after the face, so the tips of the fringe can overlap the brows and forehead. The
    // horns, crown, hair band and hood rim are painted here as well, each after the cap so that it
    // sits on top.
    Style s = part(l.hairC, 0.2f);
    s.gloss = 0.18f;
    Color hl = lighten(l.hairC, 0.45f);
    // The hair over the forehead, with its sheen.
    auto hairCap = [&](const std::vector<Vec2>& outline) {
        // The outlines passed in begin at the left temple, go over the crown to the right temple
        // and come back as the fringe. The sheen is one fixed curve between y = -34 and -44, so a
        // new cap has to cover that area or the shine floats outside the hair.
        Path cap;
        cap.smooth(outline);
        c.fill(cap, s);
        Path g;
        g.smoothOpen({{-36, -34}, {-14, -44}, {12, -44}, {34, -36}});
        c.stroke(g, 5, withAlpha(hl, 0.8f));
    };
    switch (l.hair) {
    case Hair::TwinTails: {
        hairCap({{-60, 4},
                 {-58, -36},
                 {-30, -60},
                 {12, -62},
                 {50, -44},
                 {62, -6},
                 {48, -10},
                 {40, -22},
                 {30, -8},
                 {18, -24},
                 {4, -10},
                 {-10, -26},
                 {-24, -8},
                 {-36, -22},
                 {-48, -2}});
        // Little horns and a tilted crown: the conqueror's regalia.
        for (int side : {-1, 1}) {
            Path h;
            h.smooth({{side * 28.0f, -52},
                      {side * 40.0f, -76},
                      {side * 46.0f, -86},
                      {side * 44.0f, -64},
                      {side * 38.0f, -50}});
            c.fill(h, part(hex("#fff1d6")));
        }
        // The crown is drawn around its own origin, then moved to (14, -62) and tilted by 14
        // degrees. The restore keeps that transform away from what is drawn next.
        c.save();
        c.translate(14, -62);
        c.rotate(14);
        Path crown;
        crown.polygon({{-20, 6}, {-22, -16}, {-11, -6}, {0, -22}, {11, -6}, {22, -16}, {20, 6}});
        Style cs = part(l.accentC, 0.25f);
        cs.gloss = 0.3f;
        c.fill(crown, cs);
        Path gem;
        gem.circle({0, -2}, 4);
        c.fill(gem, hex("#ff3a5a"));
        c.restore();
        break;
    }
    case Hair::SidePony: {
        hairCap({{-60, 8},
                 {-60, -34},
                 {-30, -60},
                 {14, -62},
                 {52, -42},
                 {62, 0},
                 {54, 6},
                 {50, -16},
                 {36, -14},
                 {24, -18},
                 {10, -14},
                 {-6, -18},
                 {-22, -14},
                 {-40, -18},
                 {-52, -8}});
        Path band;
        band.smoothOpen({{-54, -30}, {-20, -52}, {20, -52}, {54, -30}});
        // An outlined line made from two strokes of one path: 9 wide in ink, then 6 wide in white,
        // leaving 1.5 units of ink on each side. The order matters, as the wide stroke would
        // otherwise cover the narrow one. The loose strands of hair use the same method.
        c.stroke(band, 9, inkOf(hex("#ffffff")));
        c.stroke(band, 6, hex("#ffffff"));
        // Earnest ahoge.
        Path ah;
        ah.smoothOpen({{4, -60}, {12, -82}, {28, -88}});
        c.stroke(ah, 7, inkOf(l.hairC));
        c.stroke(ah, 4, l.hairC);
        break;
    }
    case Hair::LongMessy: {
        hairCap({{-62, 14},
                 {-62, -32},
                 {-34, -60},
                 {10, -64},
                 {52, -46},
                 {64, 8},
                 {52, -4},
                 {46, -18},
                 {32, -4},
                 {26, -22},
                 {8, -10},
                 {0, -26},
                 {-14, -8},
                 {-24, -24},
                 {-40, -6},
                 {-48, -18}});
        Path ah;
        ah.smoothOpen({{-6, -60}, {-16, -86}, {4, -96}, {10, -80}});
        c.stroke(ah, 7, inkOf(l.hairC));
        c.stroke(ah, 4, l.hairC);
        break;
    }
    case Hair::CatHood: {
        hairCap({{-54, -2},
                 {-52, -34},
                 {-26, -54},
                 {14, -56},
                 {46, -38},
                 {56, -4},
                 {44, -12},
                 {34, -2},
                 {24, -18},
                 {8, -6},
                 {-6, -18},
                 {-20, -4},
                 {-34, -16},
                 {-44, -2}});
        // Hood rim in front of the hair.
        Path rim;
        rim.smoothOpen({{-62, 12}, {-64, -30}, {-40, -68}, {0, -78}, {40, -68}, {64, -30}, {62, 12}});
        // Widths 12 and 8 leave an ink edge of 2 units. The rim overlaps the sides of the cap, so
        // the hair appears to come out from inside the hood.
        c.stroke(rim, 12, inkOf(l.mainC));
        c.stroke(rim, 8, lighten(l.mainC, 0.1f));
        break;
    }
    case Hair::Bun: {
        hairCap({{-58, 10},
                 {-58, -34},
                 {-28, -58},
                 {14, -60},
                 {50, -42},
                 {60, 8},
                 {50, -8},
                 {30, -18},
                 {10, -26},
                 {-12, -18},
                 {-34, -10},
                 {-50, -4}});
        for (int side : {-1, 1}) {
            Path lock;
            lock.smooth({{side * 54.0f, -10}, {side * 62.0f, 20}, {side * 56.0f, 44}, {side * 48.0f, 18}});
            c.fill(lock, s);
        }
        break;
    }
    }
}

// ---- body -------------------------------------------------------------------------------

void drawLeg(Canvas& c, const Look& l, Vec2 hip, float deg, bool sitting) {
    // The foot starts 30 units below the hip and swings forward for positive angles. At 32 degrees
    // it ends 15.9 ahead of the hip and 25.4 below it.
    Vec2 foot = rotAround({hip.x, hip.y + 30}, hip, -deg);
    // A seated leg ignores `deg` and reaches forward almost level.
    if (sitting) foot = {hip.x + 30, hip.y + 4};
    Color sock = l.outfit == Outfit::ConquerorCoat ? hex("#2a2030")
                 : l.outfit == Outfit::Sailor      ? hex("#ffffff")
                 : l.outfit == Outfit::Hoodie      ? l.skin
                 : l.outfit == Outfit::CatHoodie   ? hex("#ffffff")
                                                   : hex("#f4ece0");
    c.fill(capsule(hip, foot, 7.5f, 6.5f), part(sock, 0.1f));
    Path shoe;
    Color shoeC = l.outfit == Outfit::Hoodie          ? hex("#f7c6e6")
                  : l.outfit == Outfit::ConquerorCoat ? hex("#5a2230")
                  : l.outfit == Outfit::Sailor        ? hex("#6a3a28")
                  : l.outfit == Outfit::CatHoodie     ? hex("#ff7aa8")
                                                      : hex("#8a4a2a");
    float rx = l.outfit == Outfit::Hoodie ? 13 : 11;
    // Centred 4 units ahead of the foot so that the toe points to +x. The shoe stays level however
    // far the leg swings.
    shoe.ellipse({foot.x + 4, foot.y + 1}, rx, 7);
    c.fill(shoe, part(shoeC));
}

// A hanging arm is 30 long and follows `deg`. A raised one is 40 long, ignores `deg` and leans
// outwards on the side given by the sign of sh.x. drawFigure works out the hand position again for
// the props with these same lengths and angles, so change both places together.
void drawArm(Canvas& c, const Look& l, Vec2 sh, float deg, bool up, bool front) {
    Vec2 hand = up ? rotAround({sh.x, sh.y + 40}, sh, sh.x > 0 ? -145.0f : 145.0f)
                   : rotAround({sh.x, sh.y + 30}, sh, -deg);
    Color sleeve = l.outfit == Outfit::Sailor  ? hex("#ffffff")
                   : l.outfit == Outfit::Apron ? l.mainC
                                               : l.mainC;
    float r = l.outfit == Outfit::Hoodie ? 9.5f : 7.5f;
    c.fill(capsule(sh, hand, r, r), part(sleeve, 0.14f));
    // Hoodie sleeves run past the fingers, so a cuff takes the place of the hand.
    if (l.outfit != Outfit::Hoodie) {
        Path h;
        h.circle(hand, 6.8f);
        Style hs = part(l.skin, 0.08f);
        hs.lineColor = hex("#7a4438");
        c.fill(h, hs);
    } else {
        Path cuff;
        cuff.circle(hand, 8);
        c.fill(cuff, part(darken(l.mainC, 0.08f)));
    }
    (void)front;
}

// Local coordinates have the hips at y = 0, and drawFigure moves them up to -28. Within each
// outfit the order is the layering, from the lowest garment to belts, collars and bows.
void drawTorso(Canvas& c, const Look& l) {
    switch (l.outfit) {
    case Outfit::ConquerorCoat: {
        Path coat;
        coat.smooth({{-18, -50}, {18, -50}, {26, -14}, {32, 8}, {0, 12}, {-32, 8}, {-26, -14}}, 0.3f);
        c.fill(coat, part(l.mainC, 0.25f));
        Path belt;
        belt.rect(-22, -22, 44, 7);
        c.fill(belt, part(l.accentC));
        for (float y : {-42.0f, -32.0f}) {
            Path b;
            b.circle({0, y}, 3);
            c.fill(b, l.accentC);
        }
        Path collar;
        collar.polygon({{-22, -52}, {-4, -46}, {-14, -36}});
        Path collar2;
        collar2.polygon({{22, -52}, {4, -46}, {14, -36}});
        c.fill(collar, part(l.subC));
        c.fill(collar2, part(l.subC));
        break;
    }
    case Outfit::Sailor: {
        // The skirt goes first because its waist at y = -24 has to disappear under the top, which
        // reaches down to about -18.
        Path skirt;
        skirt.polygon({{-20, -24}, {20, -24}, {32, 6}, {-32, 6}});
        c.fill(skirt, part(l.subC, 0.22f));
        for (float x : {-14.0f, 0.0f, 14.0f}) {
            Path pl;
            // The pleats fan out towards the hem: the one at x = 14 runs from 9.8 to 15.4, while
            // the middle one stays upright.
            pl.moveTo({x * 0.7f, -22}).lineTo({x * 1.1f, 4});
            c.stroke(pl, 2, darken(l.subC, 0.3f));
        }
        Path top;
        top.smooth({{-17, -50}, {17, -50}, {22, -20}, {0, -18}, {-22, -20}}, 0.3f);
        c.fill(top, part(l.mainC, 0.1f));
        Path collar;
        collar.polygon({{-18, -50}, {18, -50}, {0, -30}});
        c.fill(collar, part(l.subC));
        Path bow;
        bow.polygon({{0, -34}, {-11, -40}, {-11, -28}});
        Path bow2;
        bow2.polygon({{0, -34}, {11, -40}, {11, -28}});
        c.fill(bow, part(l.accentC));
        c.fill(bow2, part(l.accentC));
        break;
    }
    case Outfit::Hoodie: {
        Path h;
        h.smooth({{-20, -52}, {20, -52}, {30, -20}, {34, 2}, {0, 6}, {-34, 2}, {-30, -20}}, 0.35f);
        c.fill(h, part(l.mainC, 0.18f));
        Path pocket;
        pocket.roundRect(-16, -20, 32, 14, 6);
        c.fill(pocket, part(darken(l.mainC, 0.06f)));
        for (int side : {-1, 1}) {
            Path str;
            str.moveTo({side * 6.0f, -50}).lineTo({side * 7.0f, -34});
            c.stroke(str, 2.4f, l.accentC);
        }
        break;
    }
    case Outfit::CatHoodie: {
        // The shorts begin at y = -26, above the hoodie's hem, so that no gap shows between the
        // two.
        Path shorts;
        shorts.roundRect(-20, -26, 40, 22, 6);
        c.fill(shorts, part(l.subC));
        Path h;
        h.smooth({{-18, -52}, {18, -52}, {24, -22}, {0, -16}, {-24, -22}}, 0.35f);
        c.fill(h, part(l.mainC, 0.18f));
        Path paw;
        paw.circle({0, -34}, 6);
        c.fill(paw, hex("#ffffff"));
        for (float x : {-5.0f, 0.0f, 5.0f}) {
            Path t;
            t.circle({x, -42}, 2.3f);
            c.fill(t, hex("#ffffff"));
        }
        break;
    }
    case Outfit::Apron: {
        Path kimono;
        kimono.smooth({{-18, -50}, {18, -50}, {26, -14}, {30, 6}, {0, 8}, {-30, 6}, {-26, -14}}, 0.3f);
        c.fill(kimono, part(l.mainC, 0.2f));
        Path apron;
        apron.roundRect(-17, -40, 34, 46, 8);
        c.fill(apron, part(l.subC, 0.08f));
        Path obi;
        obi.rect(-24, -30, 48, 8);
        c.fill(obi, part(l.accentC));
        break;
    }
    }
}

// `sway` shifts only the four side points. The shoulder corners and the middle of the hem stay in
// place, so the cloth swings without coming off the neck.
void drawCape(Canvas& c, const Look& l, float sway) {
    Path cape;
    cape.smooth({{-22, -54},
                 {22, -54},
                 {40 + sway, -10},
                 {46 + sway, 14},
                 {0, 8},
                 {-46 + sway, 14},
                 {-40 + sway, -10}},
                0.3f);
    Style s = lined(Paint::vertical(hex("#d8283c"), hex("#7a1024")), kLine, hex("#4a0a18"));
    c.fill(cape, s);
}

// Props carried in battle poses.
void drawProp(Canvas& c, const Look& l, Vec2 hand, bool up) {
    // The outfit decides the prop, and ConquerorCoat and Apron have none. `hand` must be given in
    // the same body space the arm was drawn in.
    if (l.outfit == Outfit::Sailor) { // milte's practice sword
        c.save();
        // With the origin moved to the hand, the sword turns around its grip: the blade covers y =
        // -58 to -6 above it and the handle lies across the hand.
        c.translate(hand.x, hand.y);
        c.rotate(up ? 30 : 35);
        Path blade;
        blade.roundRect(-4, -58, 8, 52, 3);
        Style bs = lined(Paint::horizontal(hex("#ffffff"), hex("#9fb8d8")), 2.6f, hex("#3a4a6a"));
        c.fill(blade, bs);
        Path guard;
        guard.roundRect(-11, -8, 22, 6, 3);
        c.fill(guard, part(hex("#ffd23f")));
        Path grip;
        grip.roundRect(-3, -3, 6, 12, 2);
        c.fill(grip, part(hex("#6a3a28")));
        c.restore();
    } else if (l.outfit == Outfit::CatHoodie) { // nekoko's phone, never put away
        c.save();
        c.translate(hand.x + 2, hand.y - 6);
        c.rotate(up ? 20 : -12);
        Path ph;
        ph.roundRect(-8, -13, 16, 26, 4);
        c.fill(ph, part(hex("#3a3a4a")));
        Path scr;
        scr.roundRect(-5.5f, -10, 11, 18, 2);
        c.fill(scr, Paint::vertical(hex("#9ff0ff"), hex("#4aa8ff")));
        c.restore();
    } else if (l.outfit == Outfit::Hoodie && !up) { // suzune drags her pillow along
        Path pil;
        pil.roundRect(hand.x - 4, hand.y - 4, 34, 22, 10);
        c.fill(pil, part(hex("#fff4fb"), 0.1f));
        Path dot;
        dot.circle({hand.x + 14, hand.y + 7}, 3);
        c.fill(dot, hex("#ffb3d9"));
    }
}

// Full figure of a humanoid. `face`: 0 = no features (story body layer).
void drawFigure(Canvas& c, const Look& l, const Pose& p, int face, float shift, bool bodyLayer,
                bool faceLayer) {
    // The painting order gives the depth: back hair, cape, one leg, one arm, the other leg, torso,
    // the other arm with its prop, head, face, front hair. `bodyLayer` and `faceLayer` select
    // parts of this sequence but use the same head transform, so pictures of the separate layers
    // line up.
    float bob = -p.bob;
    // The bob is included here because the head is drawn outside the block that shifts the body by
    // it. Leaving it out would part the head from the shoulders on raised steps.
    const Vec2 headC{0, -130 + bob};
    if (bodyLayer) {
        // Long hair, tails and the hood hang behind the whole body.
        c.save();
        c.translate(headC.x, headC.y);
        c.rotate(p.headTilt);
        backHair(c, l, p.headTilt);
        c.restore();
        c.save();
        c.translate(0, bob);
        if (l.outfit == Outfit::ConquerorCoat) {
            c.save();
            c.translate(0, -28);
            // The cape follows the left leg: walk1 moves its sides by 32 * 0.2 = 6.4 units, and
            // walk3 by -5.6 the other way.
            drawCape(c, l, p.legL * 0.2f);
            c.restore();
        }
        // Back arm and leg.
        Vec2 hipL{-9, -28}, hipR{9, -28};
        if (!p.sitting) {
            drawLeg(c, l, hipR, p.legR, false);
        }
        if (!p.armsUp) drawArm(c, l, {-16, -72}, p.armL, false, false);
        // Seated legs get their own hip points, a little apart in both directions, so that the two
        // parallel legs can be told apart.
        if (p.sitting) {
            drawLeg(c, l, {-4, -26}, 0, true);
            drawLeg(c, l, {6, -24}, 0, true);
        } else {
            drawLeg(c, l, hipL, p.legL, false);
        }
        // Painted over the legs and the first arm, so the garment covers the places where they
        // join the body.
        c.save();
        c.translate(0, -28);
        drawTorso(c, l);
        c.restore();
        if (!p.armsUp) {
            Vec2 shR{16, -72};
            drawArm(c, l, shR, p.armR, false, true);
            // Repeats drawArm's calculation for a hanging arm, which puts the prop exactly in the
            // hand. It follows the arm and therefore lies over it.
            drawProp(c, l, rotAround({shR.x, shR.y + 30}, shR, -p.armR), false);
        }
        c.restore();
    }
    c.save();
    c.translate(headC.x, headC.y);
    c.rotate(p.headTilt);
    if (bodyLayer) headShape(c, l);
    // Number 0 means no features. Without this check it would fall through to the swirl-eyed
    // default in drawFace.
    if (faceLayer && face > 0) drawFace(c, face, shift, l.eyeC, &l);
    if (bodyLayer) frontHair(c, l);
    c.restore();
    if (bodyLayer && p.armsUp) {
        // Both fists up in front of the hair: "banzai!"
        c.save();
        c.translate(0, bob);
        for (Vec2 sh : {Vec2{-16, -72}, Vec2{16, -72}})
            drawArm(c, l, sh, 0, true, sh.x > 0);
        // The length of 40 and the angle of -145 must match drawArm's raised right arm. They put
        // the hand at about (38.9, -104.8), level with the lower part of the head.
        drawProp(c, l, rotAround({16, -72 + 40}, {16, -72}, -145.0f), true);
        c.restore();
    }
}

// ---- the mascot and the TV --------------------------------------------------------------

void drawPitan(Canvas& c, int face, float bob, bool bodyLayer, bool faceLayer) {
    // Of the pose, only the bob reaches this figure, so walking shows as a bounce. The wings come
    // before the body, which covers their roots.
    Color pink = hex("#ffa8a5");
    c.save();
    c.translate(0, -bob);
    if (bodyLayer) {
        for (int side : {-1, 1}) {
            Path wing;
            wing.smooth(
                {{side * 40.0f, -90}, {side * 74.0f, -118}, {side * 70.0f, -82}, {side * 46.0f, -72}});
            c.fill(wing, part(hex("#ffffff"), 0.1f));
        }
        Path body;
        body.smooth({{0, -150}, {48, -130}, {62, -70}, {46, -8}, {0, 0}, {-46, -8}, {-62, -70}, {-48, -130}});
        Style s = lined(Paint::radial(lighten(pink, 0.4f), darken(pink, 0.12f), {0.4f, 0.3f}, 0.8f), kLine,
                        inkOf(pink));
        c.fill(body, s);
        Path belly;
        belly.ellipse({0, -40}, 30, 26);
        c.fill(belly, withAlpha(hex("#fff0ee"), 0.9f));
        Path leaf;
        leaf.smooth({{0, -148}, {-6, -170}, {10, -186}, {22, -176}, {10, -158}});
        c.fill(leaf, part(hex("#6ad06a")));
        for (int side : {-1, 1}) {
            Path foot;
            foot.ellipse({side * 20.0f, -2}, 14, 7);
            c.fill(foot, part(darken(pink, 0.1f)));
        }
    }
    if (faceLayer && face > 0) {
        c.save();
        c.translate(0, -92);
        c.scale(0.9f);
        // Reuses the humanoid face, scaled to 0.9 and centred at y = -92 on the body. The null
        // Look selects the plain variants of the expressions.
        drawFace(c, face, 0, hex("#3a2430"), nullptr);
        c.restore();
    }
    c.restore();
}

// As with the mascot, only the bob of a pose has an effect. The face is drawn over the screen, so
// it has to follow the case and the scan lines.
void drawTv(Canvas& c, int face, float bob, bool bodyLayer, bool faceLayer) {
    c.save();
    c.translate(0, -bob);
    if (bodyLayer) {
        for (int side : {-1, 1}) {
            Path ant;
            ant.moveTo({side * 8.0f, -150}).lineTo({side * 38.0f, -196});
            c.stroke(ant, 4, hex("#3a3a3a"));
            Path tip;
            tip.circle({side * 38.0f, -196}, 6);
            c.fill(tip, part(hex("#ff5a5a")));
            Path leg;
            leg.moveTo({side * 30.0f, -24}).lineTo({side * 40.0f, 0});
            c.stroke(leg, 6, hex("#3a3a3a"));
        }
        Path box;
        box.roundRect(-74, -152, 148, 130, 22);
        Style s = lined(Paint::vertical(hex("#8a6a4a"), hex("#5a3f2a")), kLine, hex("#2a1a10"));
        c.fill(box, s);
        Path knob;
        knob.circle({56, -58}, 7);
        c.fill(knob, part(hex("#d8c8a8")));
        Path knob2;
        knob2.circle({56, -38}, 5);
        c.fill(knob2, part(hex("#d8c8a8")));
    }
    Path screen;
    screen.roundRect(-62, -140, 104, 106, 18);
    if (bodyLayer) {
        Style sc =
            lined(Paint::radial(hex("#c8fff0"), hex("#3a8a8a"), {0.45f, 0.4f}, 0.8f), 2.5f, hex("#1a2a2a"));
        c.fill(screen, sc);
        // Six bars, 18 units apart, from y = -136 down to -46. Each is intersected with the
        // screen's mask so that its ends do not cross the rounded corners.
        for (int i = 0; i < 6; ++i) {
            Path scan;
            scan.rect(-60, -136 + i * 18.0f, 100, 3);
            c.composite(intersect(c.maskOf(scan), c.maskOf(screen)), withAlpha(hex("#ffffff"), 0.15f));
        }
    }
    if (faceLayer && face > 0) {
        c.save();
        // The screen runs from x = -62 to 42 because the knobs take up the right side, so its
        // middle is at -10, and the face is centred there.
        c.translate(-10, -92);
        c.scale(0.8f);
        drawFace(c, face, 0, hex("#1a3a3a"), nullptr);
        c.restore();
    }
    c.restore();
}

// One character in unit space, whatever kind it is.
void drawAnyone(Canvas& c, const std::string& who, const Pose& p, int face, float shift, bool body,
                bool faceL) {
    // An empty name counts as the TV. An unknown name draws nothing and raises no error, so a
    // caller that wants to report it has to check first, as drawChara does. The 3/4 shift reaches
    // only the humanoid figures.
    if (who == "pitan")
        drawPitan(c, face, p.bob, body, faceL);
    else if (who == "tv" || who.empty())
        drawTv(c, face, p.bob, body, faceL);
    else if (const Look* l = lookFor(who))
        drawFigure(c, *l, p, face, shift, body, faceL);
}

// Centred on the canvas origin, where the feet stand. It has to be drawn before the figure, or it
// would darken the shoes.
void groundShadow(Canvas& c, float w) {
    Path sh;
    sh.ellipse({0, 0}, w, w * 0.22f);
    Style s;
    s.fill = Paint::solid(withAlpha(hex("#2a1a30"), 0.28f));
    c.fill(sh, s);
}

// Zero and negative numbers mean no face, and higher ones wrap around in twelves: 12 stays 12, 13
// becomes 1 and 25 becomes 1. The knocked-out face 13 therefore cannot be requested through an
// argument.
int faceNumber(int f) {
    return f <= 0 ? 0 : ((f - 1) % 12) + 1;
}

} // namespace

// (x, y) is where the feet stand, and a scale of 0.5 gives a figure about 100 units tall. `front`
// changes only the position of the features, not the pose. No shadow is drawn, and "down" shows a
// standing figure because the lying transform exists only in drawChara.
void drawCharacterAt(Canvas& c, const std::string& who, const std::string& pose, int face, float x, float y,
                     float scale, bool front) {
    c.save();
    c.translate(x, y);
    c.scale(scale);
    Pose p = poseNamed(pose, lookFor(who));
    drawAnyone(c, who, p, faceNumber(face), front ? 0 : 8, true, true);
    c.restore();
}

// Three names map to a fixed red before the hair colour is considered. Unknown names get grey, so
// callers can use the result without a check.
Color characterColor(const std::string& who) {
    if (who == "pitan") return hex("#ffa8a5");
    if (who == "tv" || who.empty()) return hex("#3a3a3a");
    if (const Look* l = lookFor(who))
        return who == "pelka" || who == "rokona" || who == "rokuna" ? hex("#ff4545") : l->hairC;
    return hex("#888888");
}

// draw chara who=NAME [pose=stand|walk1..4|win|down|rest] [face=N] [view=sprite|story|face|icon]
void drawChara(Canvas& c, const Args& a) {
    std::string who = a.str("who");
    // Rejects a misspelt name before anything is drawn, since drawAnyone would leave the picture
    // empty without a word. Pose names have no such check and fall back to standing.
    if (who != "pitan" && who != "tv" && who != "" && !lookFor(who))
        a.fail("unknown character '" + who + "'");
    std::string view = a.str("view", "sprite");
    std::string poseName = a.str("pose", "stand");
    const Look* look = lookFor(who);
    Pose p = poseNamed(poseName, look);
    float W = float(c.width()), H = float(c.height());
    // Portrait framing: feet near the bottom edge, arms hanging a little apart, and room at the
    // top and sides for what sticks out (ears, horns, a crown, wide hair).
    auto frontFacing = [&] {
        // Changes the canvas transform as well as returning a pose. It can be called inside
        // drawAnyone's argument list because arguments are evaluated before the function body
        // draws. A 186 by 256 picture gives s = 1, and the tighter side decides for other shapes.
        float s = std::min(W / 186, H / 256);
        c.translate(W / 2, H - 12 * s);
        c.scale(s);
        Pose front;
        front.armL = 10;
        front.armR = -10;
        return front;
    };
    c.save();
    if (view == "sprite") {
        // A face given by the caller wins over the pose's default, which is happy for "win" and
        // sleepy for "rest". The "down" pose uses neither.
        int face = a.has("face") ? a.integer("face", 1)
                                 : (poseName == "win"    ? 2
                                    : poseName == "rest" ? 7
                                                         : 1);
        if (poseName == "down") {
            // Lying on her back, head to the left, seeing stars.
            float s = std::min(W / 240, H / 180);
            // Lying down needs a wide frame, 240 by 180 units instead of the upright one. The
            // `scale` argument has no effect here.
            c.translate(W / 2, H - 14 * s);
            c.scale(s);
            groundShadow(c, 100);
            c.save();
            // The last transform acts first: the figure moves down by 100, turns a quarter to the
            // left and is then lifted by 82. A point (x, y) lands at (y + 100, -x - 82), so the
            // feet go to x = 100 and the top of the head to x = -100, centred in the frame.
            c.translate(0, -82);
            c.rotate(-90);
            c.translate(0, 100);
            Pose flat;
            drawAnyone(c, who, flat, 13, 0, true, true);
            c.restore();
            // Three stars at x = -64, -38 and -12, the middle one 8 units higher. They are placed
            // after the restore, so these are upright coordinates above the head, whose centre
            // lies at x = -30.
            for (int i = 0; i < 3; ++i) {
                Path st;
                st.star({-64 + i * 26.0f, -150 - (i % 2) * 8.0f}, 9, 4, 5, i * 20.0f);
                c.fill(st, solidStyle(hex("#ffe23a"), 2, hex("#a06a00")));
            }
        } else {
            float s = std::min(W / 230, H / 262) * a.num("scale", 1);
            // The margin is scaled along with the figure, so the feet stay 12 units above the
            // bottom edge at any `scale`. A standing shoe reaches 10 units below the origin and
            // still fits.
            c.translate(W / 2, H - 12 * s);
            c.scale(s);
            if (!p.sitting)
                groundShadow(c, 46);
            else
                groundShadow(c, 56);
            drawAnyone(c, who, p, faceNumber(face), 8, true, true);
            if (poseName == "win") {
                for (int i = 0; i < 4; ++i) {
                    Path st;
                    // The angles run from -150 to -30 in steps of 40, which spreads the sparkles
                    // over the upper half of an ellipse around (0, -140). The first lands at about
                    // (-87, -180).
                    float ang = -150 + i * 40.0f;
                    Vec2 at{std::cos(ang * kPi / 180) * 100, -140 + std::sin(ang * kPi / 180) * 80};
                    st.star(at, 10, 3.5f, 4);
                    c.fill(st, solidStyle(hex("#fff27a"), 1.5f, hex("#c08a00")));
                }
            }
        }
    } else if (view == "portrait") {
        // Body and face in one picture, for screens that show a character outside the stories.
        drawAnyone(c, who, frontFacing(), faceNumber(a.integer("face", 1)), 0, true, true);
    } else if (view == "story" || view == "face") {
        // Story portrait, front facing: body layer ("pelka0") and feature layer ("pelka3").
        bool body = view == "story";
        // Both views use the same framing, so body and features have matching positions. "story"
        // ignores the `face` argument, and "face" with number 0 leaves the picture as it was.
        drawAnyone(c, who, frontFacing(), body ? 0 : faceNumber(a.integer("face", 1)), 0, body, !body);
    } else if (view == "icon") {
        // Talk icon: a bust in a round frame of the character's colour.
        float sz = a.num("size", std::min(W, H)), cx = a.num("x", W / 2), cy = a.num("y", H / 2);
        // Size and centre default to the whole picture but can be passed in, so an icon can be
        // placed anywhere. Radii, offsets and line widths all follow `sz`: the inner outline is 5
        // wide at a size of 160.
        Color plate = characterColor(who);
        Path ring;
        ring.circle({cx, cy}, sz * 0.46f);
        Style rs = lined(Paint::radial(lighten(plate, 0.55f), lighten(plate, 0.1f), {0.5f, 0.3f}, 0.7f),
                         5 * sz / 160, inkOf(plate));
        c.fill(ring, rs);
        Mask clip = c.maskOf(ring);
        // The character gets a canvas of its own because the clip must cut only the bust, not what
        // has already been painted on `c`.
        Canvas bust(c.width(), c.height());
        // Places the origin far enough below the ring that only the bust shows. At sz = 150 the
        // scale is 1, the feet are 117 below the centre and the head's centre is 13 above it,
        // while the ring's radius is 69.
        bust.translate(cx, cy + sz * 0.78f);
        bust.scale(sz / 150);
        Pose front;
        drawAnyone(bust, who, front, faceNumber(a.integer("face", 1)), 0, true, true);
        bust.clipTo(clip);
        c.drawImage(bust, 0, 0);
        // The rim is stroked after the bust is pasted in, so it covers the clipped edge. The thin
        // ink line goes down second and stays visible in the middle of the white one.
        c.stroke(ring, 6 * sz / 160, hex("#ffffff"));
        c.stroke(ring, 2 * sz / 160, inkOf(plate));
    } else {
        a.fail("unknown view '" + view + "'");
    }
    c.restore();
}

// draw cutin who=NAME frame=1..10 : a diagonal band that zooms in on the attacker, holds on her
// face at frame 5 and bursts into light towards frame 10.
void drawCutin(Canvas& c, const Args& a) {
    std::string who = a.str("who");
    const Look* look = lookFor(who);
    // Only characters from the Look table are accepted, so the mascot and the TV are refused here.
    if (!look) a.fail("unknown character '" + who + "'");
    // Frames outside 1 to 10 are pulled to the nearest end, which keeps the zoom, slide and flash
    // formulas below in range.
    int f = std::clamp(a.integer("frame", 1), 1, 10);
    float W = float(c.width()), H = float(c.height());
    Color plate = characterColor(who);
    // Band height grows in, then stays; the last frames flash white.
    float open = std::min(1.0f, f / 4.0f);
    // Frame 1 has open = 0.25 and a band of 0.1575 H. From frame 4 on it stays at 0.36 H.
    float bandH = H * 0.36f * (0.25f + 0.75f * open);
    float cy = H * 0.5f;
    c.save();
    c.translate(W / 2, cy);
    c.rotate(-8);
    Path band;
    // Twice the picture's width, so that the ends stay outside the frame after the tilt, provided
    // the picture is not very tall for its width.
    band.rect(-W, -bandH / 2, W * 2, bandH);
    // Taken while the canvas is still tilted. The mask keeps that slant and is used again after
    // the restore, to clip the figure and to limit the flash.
    Mask bandMask = c.maskOf(band);
    Style bs;
    bs.fill = Paint::horizontal(darken(plate, 0.55f), darken(plate, 0.15f));
    c.fill(band, bs);
    // Speed lines, all inside the band.
    Rng rng(hashName(who) + f * 7);
    for (int i = 0; i < 26; ++i) {
        // The seed depends only on name and frame, and every line takes its numbers in a fixed
        // order. Adding, removing or swapping a draw here changes all the lines that follow.
        float th = rng.uniform(2, 7);
        float y = rng.uniform(-bandH / 2 + 8, bandH / 2 - 8 - th);
        float x = rng.uniform(-W, W * 0.6f) - f * 40;
        float len = rng.uniform(W * 0.3f, W * 0.9f);
        Path l;
        l.rect(x, y, len, th);
        c.fill(l, withAlpha(lighten(plate, 0.7f), rng.uniform(0.25f, 0.6f)));
    }
    // Stripes at the band edges.
    for (int side : {-1, 1}) {
        Path e;
        e.rect(-W, side * bandH / 2 - 6, W * 2, 12);
        c.fill(e, lighten(plate, 0.3f));
    }
    c.restore();
    // The attacker: slides in, zooms on the face at 5, then pushes through.
    // Frames 1-4: the upper body slides in from the right; 5: the face fills the band;
    // 6-10: still closer, towards the eyes, as the light bursts.
    float zoom = f <= 4 ? 1.4f + f * 0.3f : 3.0f + (f - 5) * 0.45f;
    // The offset falls from 0.6 W at frame 1 through 0.4 and 0.2 to 0 at frame 4. Meanwhile the
    // zoom rises from 1.7 to 2.6, then jumps to 3.0 at frame 5 and reaches 5.25 at frame 10.
    float slide = f <= 4 ? (4 - f) * W * 0.2f : 0;
    float headDrop = f <= 4 ? 0.35f : 0.0f; // head a little above the band's middle while far away
    Canvas fig(c.width(), c.height());
    // Moving down by 130 * zoom puts the head's centre, at -130 in figure space, on the band's
    // middle. Up to frame 4 it is raised by 40 * 0.35 = 14 figure units and afterwards by 10,
    // which leaves the eyes just above the middle as the zoom grows.
    fig.translate(W * 0.5f + slide, cy + (130 - 40 * headDrop) * zoom - (f <= 4 ? 0 : 10 * zoom));
    fig.scale(zoom);
    Pose p;
    // The pose is built by hand without a bob, since a raised body would move the head away from
    // the offset computed above.
    p.armsUp = f >= 5;
    int face = f < 5 ? 1 : 12;
    drawAnyone(fig, who, p, face, 0, true, true);
    // The figure itself stays upright and only its cut-out edge is slanted. It has its own canvas
    // so that clipping does not touch the band already on `c`.
    fig.clipTo(bandMask);
    c.drawImage(fig, 0, 0);
    // A name burst on the held frame.
    if (f >= 5 && f <= 8) {
        std::string name = who == "milte"    ? "ミルテ"
                           : who == "suzune" ? "スズネ"
                           : who == "nekoko" ? "ネココ"
                                             : "ペルカ";
        Style ts = lined(Paint::vertical(hex("#ffffff"), lighten(plate, 0.5f)), 7, darken(plate, 0.6f));
        // The tilt has been undone by now, so the text is level and its size of 64 is in picture
        // pixels, not scaled with the canvas.
        drawText(c, name + "のクリティカル！", W * 0.5f, cy + bandH * 0.34f, 64, ts);
    }
    // The flash covers only the band and is drawn last, over figure and text. Its opacity rises
    // from 0.28 at frame 8 to 0.56 and then 0.84 at frame 10, so it never becomes fully white.
    if (f >= 8) c.composite(bandMask, withAlpha(hex("#ffffff"), (f - 7) * 0.28f));
}

} // namespace zk::art
