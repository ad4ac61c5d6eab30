// Enemies and bosses: comic creatures built from an archetype, a colour and a few features,
// all chosen from the enemy id so that every id gets its own, stable creature. Bosses are
// bigger, crowned and glowing. Creatures face left, towards the party.
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Text.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace zk::art {

namespace {

// Outline width for skin() and for the boss cape and collar. It is in creature units, the same
// units as the body coordinates; small details such as eyes and teeth pass thinner widths of their
// own.
constexpr float kLine = 3.6f;

// Takes the hue in turns, not degrees, and wraps it at 1. The whole part of h * 6 picks one of six
// sectors and the fraction blends inside it: h = 0.5 gives sector 3 with f = 0, so q = v and the
// result is {p, v, v}, a cyan. The hue must not be negative, because fmod keeps the sign.
Color hsv(float h, float s, float v) {
    h = std::fmod(h, 1.0f) * 6;
    int i = int(h);
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

// The outline comes from the fill colour through inkOf, so a part painted in its own colour gets a
// matching line without the caller choosing one.
Style skin(Color c) {
    Style s =
        lined(Paint::radial(lighten(c, 0.35f), darken(c, 0.18f), {0.38f, 0.3f}, 0.85f), kLine, inkOf(c));
    return s;
}

// The order matters twice: kKindNames is indexed by it, and featuresFor computes a kind as a
// number modulo KindCount. Adding or moving an entry therefore changes which creature many ids
// get. KindCount must stay last.
enum Kind {
    Slime,
    Ghost,
    Bird,
    Beast,
    Mushroom,
    Robot,
    Oni,
    Fish,
    Bat,
    Salaryman,
    Onigiri,
    Kappa,
    KindCount
};

// Plain choices with no geometry; the drawing functions turn them into shapes. Fields are filled
// by featuresFor and may then be partly replaced by applyName. For a boss, extra is set but not
// drawn, since drawCreature gives it a crown instead.
struct Features {
    Kind kind;
    Color body, accent;
    int eyes;  // 0 round pair, 1 one big eye, 2 angry slits, 3 dot eyes, 4 sunglasses
    int mouth; // 0 fangs, 1 grin, 2 tongue, 3 wobbly, 4 open roar
    int extra; // 0 none, 1 hat, 2 necktie, 3 bow, 4 headband, 5 leaf
    bool boss;
};

// The draws from r happen in a fixed order, so inserting a new one in the middle changes the later
// features of existing ids. Stepping the kind by 5 spreads neighbours: before the random 0 to 2 is
// added, id 1 starts at kind 5 and id 2 at kind 10.
Features featuresFor(int id, bool boss) {
    // The two offsets give a boss and an enemy with the same id different seeds: id 1 seeds 7922
    // as an enemy and 7936 as a boss.
    Rng r(uint64_t(id) * 7919 + (boss ? 17 : 3));
    Features f;
    // Ids of one rank or area sit next to each other; spread them over archetypes.
    f.kind = Kind((id * 5 + id / 7 + r.range(0, 2)) % KindCount);
    // Neighbouring ids lie 0.137 of a turn apart and the jitter stays within 0.08, so their hues
    // still differ by at least about 0.057.
    float hue = std::fmod(id * 0.137f + r.uniform(0, 0.08f), 1.0f);
    f.body = hsv(hue, r.uniform(0.45f, 0.7f), r.uniform(0.78f, 0.95f));
    // Almost half a turn away from the body hue, so hats, ties and crests stand out: a body at 0.2
    // gets an accent at 0.65.
    f.accent = hsv(std::fmod(hue + 0.45f, 1.0f), 0.65f, 0.95f);
    f.eyes = r.range(0, 4);
    f.mouth = r.range(0, 4);
    f.extra = r.range(0, 5);
    f.boss = boss;
    // Fixed choices come after the draws above so that they replace a value without shifting the
    // random sequence. The robot's extra draw is the last one for the same reason.
    if (f.kind == Salaryman) f.extra = 2;
    if (f.kind == Robot) f.eyes = r.chance(0.5f) ? 1 : 3;
    if (boss) {
        // No boss looks friendly: glaring eyes, fangs or a roar.
        f.eyes = 2;
        // Odd boss ids get fangs and even ones the open roar, so 7 gives 0 and 8 gives 4.
        f.mouth = id % 2 ? 0 : 4;
    }
    return f;
}

// Spellings accepted in the second column of creatures.txt. A name's position is cast straight to
// Kind, so this list must keep the order of the enum.
const char* kKindNames[KindCount] = {"slime", "ghost", "bird", "beast",     "mushroom", "robot",
                                     "oni",   "fish",  "bat",  "salaryman", "onigiri",  "kappa"};

// Look rules from data/Art/creatures.txt: the first keyword found in an enemy's name picks its
// archetype (and colour), so that a "カラス" is a bird and a "スライム" a slime.
struct LookRule {
    // Matched as a plain substring of the name, byte for byte. It cannot contain spaces, because
    // the rule line is split at whitespace.
    std::string keyword;
    Kind kind;
    // When false, the colour below means nothing and the creature keeps the body and accent
    // colours derived from its id.
    bool hasColor = false;
    Color color;
};

struct CreatureData {
    // Kept in file order, which is also the priority: a specific keyword has to stand above a
    // shorter one that it contains.
    std::vector<LookRule> rules;
    // Both tables fill this one map, and the boss table is read second, so its name wins where an
    // id occurs in both.
    std::map<int, std::string> names; // enemy and boss names by id
};

// Loads the rules and names once per source folder. The lock is held while loading, so a second
// thread waits instead of parsing again. The returned reference stays valid after unlocking
// because map nodes do not move and entries are not erased or changed later. If loading throws,
// nothing is cached and the next call tries again.
const CreatureData& creatureData(const Recipes* rec) {
    static std::mutex m;
    static std::map<std::string, CreatureData> cache;
    std::lock_guard<std::mutex> lock(m);
    std::string key = rec ? rec->sourceData.string() : "";
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    CreatureData d;
    // Without recipes the data stays empty, applyName then finds no name, and the look comes from
    // the id alone.
    if (rec) {
        // A missing file is not an error: getline fails at once, no rules are added, and creatures
        // keep their id-based look.
        std::ifstream in(rec->sourceData / "Art" / "creatures.txt");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            // Counted before blank and comment lines are skipped, so the number in an error
            // message is the real line in the file.
            ++n;
            if (line.empty() || line[0] == '#') continue;
            std::istringstream ws(line);
            std::string word, kind, colour;
            // A line such as "スライム slime #6ad06a" splits into keyword, kind and optional colour.
            // With the kind left out, the string stays empty and is reported below as unknown.
            // Anything after the third word is ignored.
            ws >> word >> kind >> colour;
            // Catches lines holding nothing but whitespace, which the empty() test above lets
            // through.
            if (word.empty()) continue;
            auto k = std::find(std::begin(kKindNames), std::end(kKindNames), kind);
            if (k == std::end(kKindNames))
                throw RecipeError("Art/creatures.txt:" + std::to_string(n) + ": unknown creature kind '" +
                                  kind + "'");
            LookRule rule{word, Kind(k - std::begin(kKindNames)), false, {}};
            if (!colour.empty()) {
                // A bad colour is thrown again with the file and line in front, so that whoever
                // edits the data can find it.
                try {
                    rule.color = hex(colour);
                    rule.hasColor = true;
                } catch (const std::exception& e) {
                    throw RecipeError("Art/creatures.txt:" + std::to_string(n) + ": " + e.what());
                }
            }
            d.rules.push_back(rule);
        }
        for (const char* table : {"enemy_master", "boss_enemy_master"}) {
            std::filesystem::path f;
            // Either master table may be absent; its creatures then simply have no name to match.
            if (!assetcheck::findMasterFile(rec->sourceData, table, f)) continue;
            auto t = assetcheck::readMasterTable(f, std::string("Master/") + table);
            for (size_t i = 0; i < t.rows.size(); ++i)
                if (t.rows[i].count("name")) d.names[t.integer(i, "id")] = t.rows[i].at("name");
        }
    }
    return cache.emplace(key, std::move(d)).first->second;
}

// Must run after featuresFor, because it overrides only part of the result: the kind, the colours
// if the rule has one, and the necktie. Eyes and mouth stay as chosen from the id. An id without a
// name, or a name no keyword fits, changes nothing.
void applyName(Features& f, const CreatureData& d, int id) {
    auto it = d.names.find(id);
    if (it == d.names.end()) return;
    for (auto& rule : d.rules)
        if (it->second.find(rule.keyword) != std::string::npos) {
            f.kind = rule.kind;
            if (rule.hasColor) {
                f.body = rule.color;
                // The accent has to be rebuilt along with the body, or it would still be the
                // counterpart of the old hue. Mixing in yellow keeps it warm and lighter than the
                // body.
                f.accent = lighten(mix(rule.color, hex("#ffd23a"), 0.5f), 0.2f);
            }
            // Repeated from featuresFor because the rule may only now have turned this creature
            // into a salaryman.
            if (f.kind == Salaryman) f.extra = 2;
            return;
        }
}

// The face is turned to the left, so the eyes are not centred: with size 20 the left one sits 18
// units from the centre and the right one 12.6. The order of the cases follows the numbers listed
// in Features, with sunglasses as the default.
void eyesAt(Canvas& c, const Features& f, Vec2 centre, float size) {
    const Color ink = hex("#2a1620");
    float gap = size * 0.9f;
    Vec2 L{centre.x - gap, centre.y}, R{centre.x + gap * 0.7f, centre.y};
    // Pupil and highlight are both shifted left, so the creature looks the way it faces. For r =
    // 10 the pupil has radius 5.2 and sits 3 units left of the middle.
    auto round = [&](Vec2 at, float r) {
        Path w;
        w.ellipse(at, r, r * 1.15f);
        c.fill(w, [&] {
            Style s = lined(Paint::solid(hex("#ffffff")), 2.8f, ink);
            return s;
        }());
        Path p;
        p.circle({at.x - r * 0.3f, at.y + r * 0.1f}, r * 0.52f);
        c.fill(p, ink);
        Path h;
        h.circle({at.x - r * 0.45f, at.y - r * 0.2f}, r * 0.18f);
        c.fill(h, hex("#ffffff"));
    };
    switch (f.eyes) {
    case 0:
        round(L, size * 0.55f);
        round(R, size * 0.48f);
        break;
    case 1: {
        round({centre.x - gap * 0.2f, centre.y}, size * 0.95f);
        break;
    }
    case 2:
        for (Vec2 e : {L, R}) {
            Path p;
            float s = size * 0.55f;
            // The right eye mirrors the left one: the upper edge slopes down towards the middle of
            // the face in both, which makes the frown.
            bool left = e.x < centre.x;
            p.polygon({{e.x - s, e.y + (left ? -s * 0.5f : s * 0.2f)},
                       {e.x + s, e.y + (left ? s * 0.2f : -s * 0.5f)},
                       {e.x + s * 0.6f, e.y + s * 0.7f},
                       {e.x - s * 0.6f, e.y + s * 0.7f}});
            Style st = lined(Paint::solid(hex("#fff27a")), 2.8f, ink);
            c.fill(p, st);
            Path d;
            d.circle({e.x - s * 0.2f, e.y + s * 0.3f}, s * 0.25f);
            c.fill(d, ink);
        }
        break;
    case 3:
        for (Vec2 e : {L, R}) {
            Path d;
            d.ellipse(e, size * 0.18f, size * 0.26f);
            c.fill(d, ink);
        }
        break;
    default: {
        Path g;
        // One bar covers both eyes with a margin of 0.7 * size at either end. For size 20 that is
        // 30.6 between the eyes plus 28, so 58.6 wide.
        g.roundRect(L.x - size * 0.7f, centre.y - size * 0.4f, (R.x - L.x) + size * 1.4f, size * 0.8f,
                    size * 0.3f);
        Style st = lined(Paint::vertical(hex("#3a3a5a"), hex("#0a0a1a")), 2.6f, ink);
        st.gloss = 0.4f;
        c.fill(g, st);
        break;
    }
    }
}

// m is the middle of the mouth and size about half its width. The shapes scale with size, but
// fangs and teeth have fixed widths, so they look larger on a small face.
void mouthAt(Canvas& c, const Features& f, Vec2 m, float size) {
    const Color ink = hex("#2a1620");
    Style open = lined(Paint::solid(hex("#8a2038")), 2.6f, ink);
    switch (f.mouth) {
    case 0: {
        Path p;
        p.smoothOpen({{m.x - size, m.y}, {m.x, m.y + size * 0.35f}, {m.x + size, m.y}});
        c.stroke(p, 3.2f, ink);
        for (float dx : {-size * 0.45f, size * 0.35f}) {
            Path t;
            t.polygon({{m.x + dx - 4, m.y + 3}, {m.x + dx + 4, m.y + 3}, {m.x + dx, m.y + 12}});
            Style ts = lined(Paint::solid(hex("#ffffff")), 1.6f, ink);
            c.fill(t, ts);
        }
        break;
    }
    case 1: {
        Path p;
        // The first curve is the nearly flat upper lip, the second runs back as the lower one. A
        // quadratic curve reaches only half way to its control point, so with size 16 the grin is
        // about 8 units deep, not 17.6.
        p.moveTo({m.x - size, m.y - 2})
            .quadTo({m.x, m.y + 2}, {m.x + size, m.y - 2})
            .quadTo({m.x, m.y + size * 1.1f}, {m.x - size, m.y - 2});
        c.fill(p, open);
        Path t;
        t.rect(m.x - size * 0.7f, m.y - 1, size * 1.4f, 4);
        c.fill(t, hex("#ffffff"));
        break;
    }
    case 2: {
        Path p;
        p.ellipse({m.x, m.y + 3}, size * 0.6f, size * 0.45f);
        c.fill(p, open);
        Path t;
        // Drawn after the mouth and reaching below it, so the tongue hangs over the lip: with size
        // 16 it ends 14.4 below m, the mouth at 10.2.
        t.ellipse({m.x - 2, m.y + size * 0.55f}, size * 0.3f, size * 0.35f);
        Style ts = lined(Paint::solid(hex("#ff7a9a")), 2, ink);
        c.fill(t, ts);
        break;
    }
    case 3: {
        Path p;
        p.smoothOpen({{m.x - size, m.y},
                      {m.x - size * 0.5f, m.y - 4},
                      {m.x, m.y + 2},
                      {m.x + size * 0.5f, m.y - 4},
                      {m.x + size, m.y}});
        c.stroke(p, 3.2f, ink);
        break;
    }
    default: {
        Path p;
        p.ellipse({m.x, m.y + 4}, size * 0.9f, size * 0.7f);
        c.fill(p, open);
        for (float dx : {-size * 0.5f, 0.0f, size * 0.5f}) {
            Path t;
            t.polygon({{m.x + dx - 4, m.y - size * 0.45f},
                       {m.x + dx + 4, m.y - size * 0.45f},
                       {m.x + dx, m.y - size * 0.05f}});
            c.fill(t, hex("#ffffff"));
        }
        break;
    }
    }
}

// The hat, bow, headband and sprout hang on top and the necktie on chest, both supplied by bodyOf.
// Hat and headband scale with the face size, while the others keep fixed measurements.
void extraAt(Canvas& c, const Features& f, Vec2 top, Vec2 chest, float size) {
    switch (f.extra) {
    case 1: { // a little top hat, tipped
        c.save();
        // Moving first and rotating second makes the hat tip around the middle of its brim, which
        // is the local origin. The save and restore keep the tilt from affecting anything drawn
        // later.
        c.translate(top.x + 6, top.y + 4);
        c.rotate(-12);
        Path brim;
        brim.ellipse({0, 0}, size * 0.9f, size * 0.2f);
        Path crown;
        crown.roundRect(-size * 0.5f, -size * 0.9f, size, size * 0.9f, 4);
        Style hs = skin(hex("#3a3a4a"));
        // Crown before brim, so that the brim covers the lower edge of the crown.
        c.fill(crown, hs);
        c.fill(brim, hs);
        Path band;
        band.rect(-size * 0.5f, -size * 0.3f, size, size * 0.18f);
        c.fill(band, f.accent);
        c.restore();
        break;
    }
    case 2: { // necktie of a tired office worker
        Path knot;
        knot.polygon({{chest.x - 6, chest.y - 4},
                      {chest.x + 6, chest.y - 4},
                      {chest.x + 4, chest.y + 4},
                      {chest.x - 4, chest.y + 4}});
        Path tie;
        tie.polygon({{chest.x - 4, chest.y + 4},
                     {chest.x + 4, chest.y + 4},
                     {chest.x + 8, chest.y + 30},
                     {chest.x, chest.y + 38},
                     {chest.x - 8, chest.y + 30}});
        Style ts = skin(f.accent);
        // The knot goes on last to cover the seam where the tie begins.
        c.fill(tie, ts);
        c.fill(knot, ts);
        break;
    }
    case 3: { // bow
        Style bs = skin(hex("#ff5a8a"));
        Path a, b;
        a.polygon({{top.x, top.y + 6}, {top.x - 18, top.y - 6}, {top.x - 16, top.y + 16}});
        b.polygon({{top.x, top.y + 6}, {top.x + 18, top.y - 6}, {top.x + 16, top.y + 16}});
        c.fill(a, bs);
        c.fill(b, bs);
        Path k;
        k.circle({top.x, top.y + 6}, 5);
        c.fill(k, bs);
        break;
    }
    case 4: { // "必勝" headband
        Path band;
        // Set below the top of the head so that it crosses the forehead. The dot's 0.73 is the
        // band's offset 0.55 plus half its height of 0.36, which centres it vertically.
        band.roundRect(top.x - size * 1.2f, top.y + size * 0.55f, size * 2.4f, size * 0.36f, 4);
        c.fill(band, skin(hex("#ffffff")));
        Path dot;
        dot.circle({top.x - size * 0.2f, top.y + size * 0.73f}, size * 0.14f);
        c.fill(dot, hex("#ff3a3a"));
        break;
    }
    case 5: { // sprout
        Path stem;
        stem.moveTo(top).lineTo({top.x, top.y - 16});
        c.stroke(stem, 3, hex("#2a6a2a"));
        Path leaf;
        leaf.smooth({{top.x, top.y - 14}, {top.x - 18, top.y - 26}, {top.x - 4, top.y - 30}});
        Path leaf2;
        leaf2.smooth({{top.x, top.y - 14}, {top.x + 18, top.y - 24}, {top.x + 6, top.y - 30}});
        c.fill(leaf, skin(hex("#6ad06a")));
        c.fill(leaf2, skin(hex("#6ad06a")));
        break;
    }
    default:
        break;
    }
}

// Body of each archetype in unit space (feet at y = 0, about 170 tall). Returns where the face
// goes, the top of the head and the chest.
struct Anchors {
    // Positions in the body's own units, with negative y pointing up. faceSize sets the scale of
    // eyes, mouth and most headgear, so it has to fit the head drawn for that kind.
    Vec2 face, top, chest;
    float faceSize;
};

// Each case paints from back to front, so parts drawn later hide the joints of earlier ones, and
// then sets its own anchors. Whoever changes an outline must move the anchors too, or the face and
// hat will no longer sit on it. Loops over side = -1 and 1 mirror a shape by multiplying its x
// offsets.
Anchors bodyOf(Canvas& c, const Features& f, Rng& r) {
    Color b = f.body;
    Style s = skin(b);
    Anchors an{{-16, -86}, {-6, -160}, {-10, -60}, 22};
    switch (f.kind) {
    case Slime: {
        Path p;
        p.smooth(
            {{-70, -4}, {-78, -50}, {-50, -118}, {-10, -150}, {18, -132}, {56, -104}, {76, -44}, {70, -4}});
        c.fill(p, s);
        // Two drips run past the floor line, down to y = 12.
        for (float x : {-40.0f, 30.0f}) {
            Path d;
            d.smooth({{x - 8, -6}, {x, 12}, {x + 8, -6}});
            c.fill(d, s);
        }
        Path shine;
        shine.ellipse({-30, -110}, 12, 18, -30);
        c.fill(shine, withAlpha(hex("#ffffff"), 0.6f));
        an = {{-14, -70}, {-8, -148}, {-8, -40}, 24};
        break;
    }
    case Ghost: {
        Path p;
        p.smooth({{-60, -20},
                  {-66, -100},
                  {-30, -160},
                  {20, -162},
                  {58, -112},
                  {64, -30},
                  {46, -8},
                  {30, -28},
                  {12, -6},
                  {-6, -28},
                  {-24, -6},
                  {-42, -26}});
        // A copy, so that only the body becomes slightly transparent; the arms below still use the
        // opaque style.
        Style gs = s;
        gs.opacity = 0.92f;
        c.fill(p, gs);
        for (int side : {-1, 1}) {
            Path arm;
            arm.smooth({{side * 56.0f, -90}, {side * 84.0f, -76}, {side * 78.0f, -64}, {side * 56.0f, -70}});
            c.fill(arm, s);
        }
        an = {{-12, -106}, {-4, -162}, {-6, -64}, 22};
        break;
    }
    case Bird: {
        for (float x : {-14.0f, 14.0f}) {
            Path leg;
            leg.moveTo({x, -30}).lineTo({x, -2}).lineTo({x - 10, 0});
            c.stroke(leg, 5, hex("#d88a1a"));
        }
        Path wing;
        wing.smooth({{30, -110}, {86, -120}, {74, -70}, {36, -60}});
        c.fill(wing, skin(darken(b, 0.15f)));
        Path p;
        p.ellipse({0, -86}, 62, 62);
        c.fill(p, s);
        Path belly;
        belly.ellipse({-10, -66}, 36, 32);
        c.fill(belly, withAlpha(lighten(b, 0.6f), 0.9f));
        Path beak;
        beak.polygon({{-54, -96}, {-84, -86}, {-54, -76}});
        c.fill(beak, skin(hex("#ffb43a")));
        Path crest;
        crest.smooth({{0, -146}, {-10, -172}, {12, -160}, {24, -176}, {22, -146}});
        c.fill(crest, skin(f.accent));
        an = {{-16, -104}, {4, -150}, {-8, -62}, 18};
        f.mouth == 0 ? void() : void();
        break;
    }
    case Beast: {
        // Legs come before the trunk, which hides their upper ends.
        for (float x : {-36.0f, -10.0f, 22.0f, 44.0f}) {
            Path leg;
            leg.roundRect(x - 9, -40, 18, 40, 8);
            c.fill(leg, skin(darken(b, 0.1f)));
        }
        Path tail;
        tail.smoothOpen({{56, -70}, {84, -92}, {90, -126}});
        // A stroked line has no outline of its own, so it is drawn twice: 16 wide in ink, then 10
        // wide in colour, leaving a rim of 3 on both sides. The fish legs and the boss club use
        // the same trick.
        c.stroke(tail, 16, inkOf(b));
        c.stroke(tail, 10, b);
        Path p;
        p.ellipse({8, -66}, 62, 38);
        c.fill(p, s);
        Path head;
        head.circle({-34, -106}, 44);
        for (int side : {-1, 1}) {
            Path ear;
            ear.polygon({{-34 + side * 14.0f, -140}, {-34 + side * 40.0f, -168}, {-34 + side * 38.0f, -124}});
            c.fill(ear, s);
        }
        // Filled after the ears, although built before them, so that the head covers their lower
        // corners.
        c.fill(head, s);
        Path snout;
        snout.ellipse({-56, -92}, 18, 13);
        c.fill(snout, skin(lighten(b, 0.5f)));
        Path nose;
        nose.ellipse({-64, -98}, 6, 4);
        c.fill(nose, hex("#2a1620"));
        an = {{-36, -118}, {-34, -150}, {-40, -72}, 16};
        break;
    }
    case Mushroom: {
        Path stem;
        stem.roundRect(-34, -86, 68, 86, 26);
        c.fill(stem, skin(hex("#fff0dc")));
        Path cap;
        // The middle of the cap's lower edge reaches y = -72, below the stem's top at -86, so no
        // gap shows between them.
        cap.smooth({{-84, -86}, {-70, -140}, {0, -170}, {70, -140}, {84, -86}, {0, -72}});
        c.fill(cap, s);
        Rng dots(uint64_t(b.r * 1000));
        for (int i = 0; i < 5; ++i) {
            Path d;
            // Spots alternate between heights -120 and -142, with radii 9, 11, 13, 9, 11 from left
            // to right.
            d.circle({-60 + i * 30.0f, -120 - (i % 2) * 22.0f}, 9 + (i % 3) * 2.0f);
            c.fill(d, withAlpha(hex("#ffffff"), 0.9f));
        }
        an = {{-6, -50}, {0, -168}, {0, -22}, 18};
        break;
    }
    case Robot: {
        Path ant;
        ant.moveTo({0, -150}).lineTo({0, -176});
        c.stroke(ant, 4, hex("#5a5a6a"));
        Path bulb;
        bulb.circle({0, -180}, 8);
        c.fill(bulb, skin(f.accent));
        for (float x : {-26.0f, 26.0f}) {
            Path leg;
            leg.roundRect(x - 10, -40, 20, 40, 4);
            c.fill(leg, skin(hex("#8a8a9a")));
        }
        Path bodyP;
        bodyP.roundRect(-54, -96, 108, 62, 12);
        c.fill(bodyP, s);
        Path head;
        head.roundRect(-50, -152, 100, 60, 14);
        c.fill(head, skin(lighten(b, 0.1f)));
        Path panel;
        // The face anchor at y = -124 falls inside this dark panel, which spans -142 to -102, so
        // the eyes appear on the screen.
        panel.roundRect(-40, -142, 80, 40, 8);
        c.fill(panel, Paint::vertical(hex("#203040"), hex("#102030")));
        for (int i = 0; i < 3; ++i) {
            Path led;
            led.circle({-24 + i * 18.0f, -70}, 5);
            c.fill(led, i == 1 ? f.accent : hex("#fff27a"));
        }
        an = {{-4, -124}, {0, -152}, {0, -70}, 16};
        break;
    }
    case Oni: {
        Path p;
        p.smooth({{-60, -10}, {-70, -70}, {-50, -130}, {0, -150}, {50, -130}, {70, -70}, {60, -10}, {0, 0}});
        c.fill(p, s);
        for (int side : {-1, 1}) {
            Path horn;
            horn.polygon({{side * 20.0f, -142}, {side * 34.0f, -184}, {side * 42.0f, -136}});
            c.fill(horn, skin(hex("#fff4d0")));
        }
        Path pants;
        pants.roundRect(-56, -40, 112, 28, 8);
        c.fill(pants, skin(hex("#ffe23a")));
        for (int i = 0; i < 4; ++i) {
            Path sp;
            // y = -26 is the middle of the pants, which run from -40 to -12.
            sp.circle({-40 + i * 26.0f, -26}, 5);
            c.fill(sp, hex("#2a1620"));
        }
        Path club;
        club.roundRect(62, -130, 20, 100, 8);
        c.fill(club, skin(hex("#a86a3a")));
        an = {{-10, -96}, {0, -150}, {0, -56}, 22};
        break;
    }
    case Fish: {
        for (float x : {-16.0f, 16.0f}) {
            Path leg;
            leg.moveTo({x, -40}).lineTo({x, -4});
            c.stroke(leg, 7, inkOf(b));
            c.stroke(leg, 4, hex("#ffd0b0"));
        }
        Path tail;
        tail.polygon({{50, -84}, {94, -118}, {90, -50}});
        c.fill(tail, skin(darken(b, 0.1f)));
        Path p;
        p.ellipse({0, -84}, 70, 48);
        c.fill(p, s);
        for (int i = 0; i < 3; ++i) {
            Path sc;
            sc.smoothOpen({{10 + i * 16.0f, -104}, {18 + i * 16.0f, -84}, {10 + i * 16.0f, -64}});
            c.stroke(sc, 2.5f, darken(b, 0.3f));
        }
        Path fin;
        fin.polygon({{-10, -128}, {20, -150}, {30, -126}});
        c.fill(fin, skin(f.accent));
        an = {{-34, -92}, {0, -132}, {-20, -60}, 17};
        break;
    }
    case Bat: {
        for (int side : {-1, 1}) {
            Path wing;
            // The inner corners at x = 30 lie under the body, which is 46 wide to either side and
            // drawn next.
            wing.polygon({{side * 30.0f, -110},
                          {side * 100.0f, -150},
                          {side * 96.0f, -100},
                          {side * 80.0f, -110},
                          {side * 74.0f, -80},
                          {side * 56.0f, -92},
                          {side * 30.0f, -70}});
            c.fill(wing, skin(darken(b, 0.25f)));
        }
        Path p;
        p.ellipse({0, -96}, 46, 50);
        c.fill(p, s);
        for (int side : {-1, 1}) {
            Path ear;
            ear.polygon({{side * 14.0f, -136}, {side * 34.0f, -170}, {side * 40.0f, -124}});
            c.fill(ear, s);
        }
        for (float x : {-12.0f, 12.0f}) {
            Path leg;
            // The feet stop at y = -20, above the shadow at 0, so the bat seems to hover.
            leg.moveTo({x, -48}).lineTo({x, -20});
            c.stroke(leg, 4, inkOf(b));
        }
        an = {{-8, -102}, {0, -146}, {0, -64}, 18};
        break;
    }
    case Salaryman: {
        for (float x : {-18.0f, 18.0f}) {
            Path leg;
            leg.roundRect(x - 10, -40, 20, 40, 6);
            c.fill(leg, skin(hex("#3a3a4a")));
            Path shoe;
            shoe.ellipse({x - 4, -2}, 14, 6);
            c.fill(shoe, skin(hex("#2a1a1a")));
        }
        Path suit;
        // Suit and trousers have fixed colours; the creature's own colour shows on the head alone.
        suit.roundRect(-44, -100, 88, 66, 20);
        c.fill(suit, skin(hex("#4a5470")));
        Path shirt;
        // The open collar starts at y = -100, exactly where the knot begins: the chest anchor is
        // -96 and extraAt starts the knot 4 above it.
        shirt.polygon({{-14, -100}, {14, -100}, {0, -70}});
        c.fill(shirt, hex("#ffffff"));
        Path head;
        head.ellipse({0, -132}, 40, 38);
        c.fill(head, s);
        Path brief;
        brief.roundRect(40, -70, 36, 26, 4);
        c.fill(brief, skin(hex("#7a4a2a")));
        an = {{-10, -132}, {0, -170}, {0, -96}, 16};
        break;
    }
    case Onigiri: {
        Path p;
        p.smooth({{0, -156}, {56, -70}, {66, -16}, {0, -4}, {-66, -16}, {-56, -70}}, 0.6f);
        c.fill(p, skin(hex("#fffaf2")));
        Path nori;
        nori.roundRect(-40, -52, 80, 48, 6);
        c.fill(nori, skin(hex("#1e3a2a")));
        Path ume;
        ume.circle({0, -108}, 10);
        // Rice and seaweed keep their natural colours, so this plum is the one place where the
        // body colour is seen.
        c.fill(ume, skin(b));
        an = {{-6, -82}, {0, -150}, {0, -30}, 18};
        break;
    }
    case Kappa: {
        Path shell;
        // Drawn first and shifted right: the kappa faces left, so its shell shows behind its back.
        shell.ellipse({34, -80}, 40, 54);
        c.fill(shell, skin(hex("#8a6a3a")));
        Path p;
        p.smooth({{-50, -10}, {-56, -70}, {-40, -130}, {0, -150}, {40, -130}, {54, -70}, {46, -10}, {0, 0}});
        c.fill(p, s);
        Path plate;
        plate.ellipse({0, -146}, 30, 10);
        c.fill(plate, skin(hex("#dff4ff")));
        Path beak;
        beak.ellipse({-40, -84}, 18, 10);
        c.fill(beak, skin(hex("#ffcc3a")));
        an = {{-10, -104}, {0, -156}, {0, -56}, 18};
        break;
    }
    default:
        break;
    }
    (void)r;
    return an;
}

} // namespace

// draw creature id=N [boss=1]
void drawCreature(Canvas& c, const Args& a) {
    int id = a.integer("id", 1);
    bool boss = a.integer("boss", 0) != 0;
    // The order is fixed: the id decides everything first, then a name rule may override it. Scale
    // and drawing depend on the final features.
    Features f = featuresFor(id, boss);
    applyName(f, creatureData(a.recipes), id);
    Rng r{uint64_t(id)};
    float W = float(c.width()), H = float(c.height());
    // A boss leaves room around itself for its horns, collar and club.
    float s = std::min(W, H) / (boss ? 300.0f : 210.0f);
    c.save();
    // Puts the origin on the ground between the feet, 10 units above the lower edge. The offsets
    // are multiplied by s because the scale is applied afterwards.
    c.translate(W / 2 + 6 * s, H - 10 * s);
    c.scale(s);
    if (boss) {
        // A boss fills its frame with menace: a jagged dark aura, a tall cape with a collar
        // and a spiked club, before the body is drawn on top.
        Path flare;
        // The larger dark star goes first and the smaller accent-coloured one over it, which
        // leaves a dark jagged rim around the glow.
        flare.star({0, -100}, 128, 88, 14, 6);
        // The blur is given as a multiple of s so that the softness keeps its proportion to the
        // creature at any canvas size.
        c.composite(blurred(c.maskOf(flare), 6 * s, c.width(), c.height()), withAlpha(hex("#3a0a3a"), 0.85f));
        Path aura;
        aura.star({0, -100}, 112, 80, 14);
        c.composite(blurred(c.maskOf(aura), 10 * s, c.width(), c.height()), withAlpha(f.accent, 0.6f));
        Path cape;
        cape.smooth({{-62, -150}, {0, -138}, {62, -150}, {100, -6}, {0, 4}, {-100, -6}});
        Style cs = lined(Paint::vertical(hex("#a01838"), hex("#3a0818")), kLine, hex("#2a0410"));
        c.fill(cape, cs);
        Path collar;
        collar.polygon(
            {{-58, -150}, {-82, -196}, {-30, -160}, {0, -170}, {30, -160}, {82, -196}, {58, -150}});
        c.fill(collar, lined(Paint::vertical(hex("#ff4a6a"), hex("#8a1030")), kLine, hex("#2a0410")));
        Path club;
        club.moveTo({72, -8}).lineTo({96, -150});
        c.stroke(club, 12, hex("#2a1408"));
        c.stroke(club, 7, hex("#8a5a2a"));
        Path head;
        // Drawn after the shaft, whose upper end at y = -150 disappears inside the spiked head
        // centred at -162.
        head.star({98, -162}, 28, 18, 8, 10);
        c.fill(head, lined(Paint::vertical(hex("#c8c8d8"), hex("#5a5a6a")), 3, hex("#1a1a2a")));
    }
    Path shadow;
    shadow.ellipse({0, 0}, 70, 13);
    c.fill(shadow, withAlpha(hex("#2a1a30"), 0.3f));
    // Has to come before eyes, mouth and headgear, since its anchors tell them where to go and
    // they must lie on top of the body.
    Anchors an = bodyOf(c, f, r);
    eyesAt(c, f, an.face, an.faceSize);
    // With a face size of 20 the mouth sits 24 units below the eyes and is 15 to either side.
    mouthAt(c, f, {an.face.x, an.face.y + an.faceSize * 1.2f}, an.faceSize * 0.75f);
    if (boss) {
        // Angry brows and a crown: every boss thinks it owns its prefecture.
        for (int side : {-1, 1}) {
            Path brow;
            float x = an.face.x + side * an.faceSize * 0.9f;
            // The outer end lies 6 above the brow line and the inner end 2 below it, on both
            // sides, so the brows slant down to the middle.
            brow.moveTo({x - 10, an.face.y - an.faceSize - (side < 0 ? 6 : -2)})
                .lineTo({x + 10, an.face.y - an.faceSize - (side < 0 ? -2 : 6)});
            c.stroke(brow, 5, hex("#2a1620"));
        }
        // Glowing red eyes under the brows.
        for (int side : {-1, 1}) {
            Path glow;
            glow.ellipse({an.face.x + side * an.faceSize * 0.5f, an.face.y - an.faceSize * 0.1f},
                         an.faceSize * 0.5f, an.faceSize * 0.32f);
            // Laid over the finished eyes at partial opacity, so it tints them red while their
            // shape stays visible.
            c.composite(blurred(c.maskOf(glow), 3 * s, c.width(), c.height()),
                        withAlpha(hex("#ff2a2a"), 0.55f));
        }
        // Two big horns and a spiked crown between them.
        for (int side : {-1, 1}) {
            Path horn;
            float x = an.top.x + side * 24;
            horn.smooth({{x - side * 10, an.top.y + 10},
                         {x + side * 12, an.top.y - 4},
                         {x + side * 34, an.top.y - 44},
                         {x + side * 20, an.top.y - 26},
                         {x + side * 2, an.top.y - 10}},
                        0.4f);
            c.fill(horn, lined(Paint::vertical(hex("#fff6e0"), hex("#c8a878")), 3, hex("#4a2a10")));
        }
        // A nested save: the crown is defined around the top of the head and enlarged by 1.25, so
        // its half width of 30 becomes 37.5 and covers the inner ends of the horns.
        c.save();
        c.translate(an.top.x, an.top.y + 2);
        c.scale(1.25f);
        Path crown;
        crown.polygon(
            {{-26, 6}, {-30, -26}, {-15, -10}, {-7, -34}, {0, -14}, {7, -34}, {15, -10}, {30, -26}, {26, 6}});
        Style crs = lined(Paint::vertical(hex("#fff6a0"), hex("#f0a800")), 3, hex("#6a4000"));
        crs.gloss = 0.3f;
        c.fill(crown, crs);
        for (float x : {-16.0f, 0.0f, 16.0f}) {
            Path g;
            g.circle({x, -4}, 4);
            c.fill(g, x == 0 ? hex("#ff3a5a") : hex("#3ac0ff"));
        }
        // The first restore ends the crown's transform, the second the creature's. The lettering
        // after them is therefore placed in canvas pixels, which is why its size and outline are
        // multiplied by s.
        c.restore();
        c.restore();
        // The comic rumble of a boss about to be met.
        Style rumble = lined(Paint::vertical(hex("#d07aff"), hex("#6a1a9a")), 5 * s / 2, hex("#ffffff"));
        drawText(c, "ゴゴゴ", W * 0.2f, H * 0.1f, 28 * s, rumble);
        // Both saves are already undone here; going on to the last restore would undo one too
        // many.
        return;
    } else {
        extraAt(c, f, an.top, an.chest, an.faceSize);
    }
    c.restore();
}

} // namespace zk::art
