/*
 * Interprets the text recipes for pictures, where each line is one operation on a Canvas.
 * paintPicture fills in the variables of a recipe body and hands it to runOps, which splits each
 * line into words and passes them to op; a use op does the same for a part's body and calls runOps
 * again, one level deeper. The Args methods turn words into numbers, points, colours and paints,
 * and parseStyle gathers fill, outline, shadow, gloss and opacity for a shape. Args::fail reports
 * errors as RecipeError with the position of the line.
 */
#include "tools/assetgen/Painter.h"

#include "tools/assetgen/Text.h"

#include <cmath>
#include <sstream>

namespace zk::art {

namespace {
// Separators inside parentheses do not split, so 'v(@a,@b),c' at commas gives 'v(@a,@b)' and 'c'.
// The last piece is always pushed, so the result has at least one element even for empty text, and
// callers can read parts[0].
std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char ch : s) {
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        if (ch == sep && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

bool looksNumeric(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    // The whole word must be consumed: '12' passes, '12px' does not.
    return end && *end == 0;
}

void runOps(Canvas& c, const std::vector<SourceLine>& body, const Recipes& rec, int depth);

float fnum(const Args& a, size_t i) {
    std::string s = a.words.word(i);
    if (!looksNumeric(s)) a.fail("argument " + std::to_string(i) + " should be a number, found '" + s + "'");
    return std::strtof(s.c_str(), nullptr);
}

// The fill of a shape op: the first positional word after the geometry.
std::string fillWord(const Args& a, size_t from) {
    for (size_t i = from; i < a.words.positional.size(); ++i) {
        const std::string& w = a.words.positional[i];
        // Plain numbers and X,Y points are geometry, so the scan passes over them and the fill may
        // stand before, between or after the points of a poly.
        if (!looksNumeric(w) && w.find(',') == std::string::npos) return w;
        // A gradient such as v(#fff,#000) contains a comma and fails the test above; its
        // parenthesis tells it from a point.
        if (w.size() > 1 && (w[0] == '#' || w[0] == '@' || w.find('(') != std::string::npos)) return w;
    }
    return "#ffffff";
}

std::vector<Vec2> points(const Args& a, size_t from) {
    std::vector<Vec2> pts;
    for (size_t i = from; i < a.words.positional.size(); ++i) {
        const std::string& w = a.words.positional[i];
        if (w.find(',') == std::string::npos || w.find('(') != std::string::npos) continue;
        pts.push_back(a.point(w));
    }
    return pts;
}

// Saves the transform, then moves to at=X,Y and turns by rot=DEG where given.
void pushPlaced(Canvas& c, const Args& a) {
    // Each call needs a matching restore: the use op does it itself, push leaves it to a later pop
    // line.
    c.save();
    if (a.has("at")) {
        Vec2 t = a.point(a.str("at"));
        c.translate(t.x, t.y);
    }
    if (a.has("rot")) c.rotate(a.num("rot", 0));
}

void op(Canvas& c, const Args& a, const Recipes& rec, int depth) {
    const std::string kind = a.words.word(0);
    if (kind == "rect") {
        Path p;
        p.roundRect(fnum(a, 1), fnum(a, 2), fnum(a, 3), fnum(a, 4), a.num("r", 0));
        c.fill(p, parseStyle(a, fillWord(a, 5)));
    } else if (kind == "circle") {
        Path p;
        p.circle({fnum(a, 1), fnum(a, 2)}, fnum(a, 3));
        c.fill(p, parseStyle(a, fillWord(a, 4)));
    } else if (kind == "ellipse") {
        Path p;
        p.ellipse({fnum(a, 1), fnum(a, 2)}, fnum(a, 3), fnum(a, 4), a.num("rot", 0));
        c.fill(p, parseStyle(a, fillWord(a, 5)));
    } else if (kind == "star") {
        Path p;
        p.star({fnum(a, 1), fnum(a, 2)}, fnum(a, 3), fnum(a, 4), int(fnum(a, 5)), a.num("rot", 0));
        c.fill(p, parseStyle(a, fillWord(a, 6)));
    } else if (kind == "poly" || kind == "smooth") {
        auto pts = points(a, 1);
        if (pts.size() < 3) a.fail(kind + " needs at least three X,Y points");
        Path p;
        if (kind == "poly")
            p.polygon(pts);
        else
            p.smooth(pts, a.num("tension", 0.5f));
        c.fill(p, parseStyle(a, fillWord(a, 1)));
    } else if (kind == "line" || kind == "curve") {
        auto pts = points(a, 1);
        if (pts.size() < 2) a.fail(kind + " needs at least two X,Y points");
        Path p;
        if (kind == "line") {
            p.moveTo(pts[0]);
            for (size_t i = 1; i < pts.size(); ++i)
                p.lineTo(pts[i]);
        } else {
            p.smoothOpen(pts);
        }
        c.stroke(p, a.num("w", 4), a.color("color", {0, 0, 0, 1}), a.num("alpha", 1));
    } else if (kind == "ring") {
        Path p;
        p.circle({fnum(a, 1), fnum(a, 2)}, fnum(a, 3));
        c.stroke(p, a.num("w", 4), a.color("color", {0, 0, 0, 1}), a.num("alpha", 1));
    } else if (kind == "text") {
        if (a.words.positional.size() < 5) a.fail("want 'text X Y SIZE \"words\" [FILL]'");
        Style st = parseStyle(a, a.words.positional.size() > 5 ? a.words.word(5) : "#ffffff");
        std::string al = a.str("align", "center");
        Align align = al == "left" ? Align::Left : al == "right" ? Align::Right : Align::Center;
        std::string words = a.words.word(4);
        size_t at;
        // Recipes write a line break as a backslash and an n; each pass removes one such pair, so
        // the loop ends.
        while ((at = words.find("\\n")) != std::string::npos)
            words.replace(at, 2, "\n");
        drawText(c, words, fnum(a, 1), fnum(a, 2), fnum(a, 3), st, align);
    } else if (kind == "fill") {
        Path p;
        // With the transform reset below, the rectangle is in canvas pixels, one past each edge: a
        // 100 x 50 canvas gets -1,-1 with size 102 x 52. That keeps the rectangle's own border off
        // the picture.
        p.rect(-1, -1, c.width() + 2.0f, c.height() + 2.0f);
        c.save();
        c.setTransform({});
        c.fill(p, parseStyle(a, fillWord(a, 1)));
        c.restore();
    } else if (kind == "push") {
        pushPlaced(c, a);
        if (a.has("scale")) {
            float s = a.num("scale", 1);
            c.scale(a.has("flip") ? -s : s, s);
        } else if (a.has("flip")) {
            c.scale(-1, 1);
        }
    } else if (kind == "pop") {
        c.restore();
    } else if (kind == "use") {
        std::string name = a.words.word(1);
        auto it = rec.parts.find(name);
        if (it == rec.parts.end()) a.fail("no part named '" + name + "'");
        // Pictures start at depth 0 and each use adds one, so 17 nested parts are accepted and the
        // next one fails here rather than exhausting the stack.
        if (depth > 16) a.fail("parts nested too deeply (a part using itself?)");
        // The part's defaults come first, and each named word of the call overrides or adds to
        // them. Variables of the caller are not visible in the part; their values arrive through
        // the call's own words, which were substituted before this line ran.
        std::map<std::string, std::string> vars = it->second.defaults;
        for (auto& [k, v] : a.words.named)
            vars[k] = v;
        std::vector<SourceLine> body;
        // Lines are copied because the stored part must keep its $names for the next use.
        for (auto l : it->second.body) {
            l.text = substitute(l.text, vars, l);
            body.push_back(l);
        }
        pushPlaced(c, a);
        if (a.has("scale")) c.scale(a.num("scale", 1));
        runOps(c, body, rec, depth + 1);
        c.restore();
    } else if (kind == "draw") {
        std::string what = a.words.word(1);
        auto& all = builtins();
        auto it = all.find(what);
        if (it == all.end()) a.fail("no built-in drawer named '" + what + "'");
        if (a.has("box")) {
            // box=X,Y,W,H: the drawer fills a W x H picture of its own, placed at X,Y.
            auto parts = splitOn(a.str("box"), ',');
            if (parts.size() != 4 || !looksNumeric(parts[2]) || !looksNumeric(parts[3]))
                a.fail("box= wants X,Y,WIDTH,HEIGHT");
            float bw = std::strtof(parts[2].c_str(), nullptr), bh = std::strtof(parts[3].c_str(), nullptr);
            // The drawer works at the final pixel size and the result is scaled back on placement:
            // box=0,0,64,32 under a scale of 2 makes a 128 x 64 canvas drawn at 0.5. Each side is
            // at least one pixel, and sides over 8192 are refused before the canvas is allocated.
            float sc = c.transform().scale();
            int pw = std::max(1, int(std::lround(bw * sc))), ph = std::max(1, int(std::lround(bh * sc)));
            if (pw > 8192 || ph > 8192) a.fail("box too large");
            Canvas sub(pw, ph);
            it->second(sub, a);
            c.drawImage(sub, std::strtof(parts[0].c_str(), nullptr), std::strtof(parts[1].c_str(), nullptr),
                        1 / sc);
        } else {
            it->second(c, a);
        }
    } else {
        a.fail("unknown op '" + kind + "'");
    }
}

void runOps(Canvas& c, const std::vector<SourceLine>& body, const Recipes& rec, int depth) {
    for (auto& l : body) {
        // Substitution has already run on these lines, so a remaining $ counts as a name without a
        // value. The message quotes it up to the next blank.
        auto dollar = l.text.find('$');
        if (dollar != std::string::npos) {
            std::string rest = l.text.substr(dollar);
            auto end = rest.find_first_of(" \t");
            throw RecipeError(l.where() + ": unknown name " + rest.substr(0, end) +
                              " (write ${name} when letters follow)");
        }
        Args a;
        a.words = splitWords(l);
        a.recipes = &rec;
        if (a.words.positional.empty()) continue;
        op(c, a, rec, depth);
    }
}
} // namespace

// Never returns; parseColor and parsePaint end in a call to it where no value can be produced.
void Args::fail(const std::string& msg) const {
    throw RecipeError(words.src.where() + ": " + msg);
}

std::string Args::str(const std::string& key, const std::string& def) const {
    auto it = words.named.find(key);
    return it == words.named.end() ? def : it->second;
}

float Args::num(const std::string& key, float def) const {
    auto it = words.named.find(key);
    if (it == words.named.end()) return def;
    if (!looksNumeric(it->second)) fail(key + "= should be a number, found '" + it->second + "'");
    return std::strtof(it->second.c_str(), nullptr);
}

Color Args::parseColor(const std::string& t) const {
    if (!t.empty() && t[0] == '@') {
        std::string name = t.substr(1);
        // -1 stands for no alpha given, which keeps the palette colour's own; '@gold/0.5' looks up
        // gold and replaces its alpha with 0.5.
        float alpha = -1;
        auto slash = name.find('/');
        if (slash != std::string::npos) {
            alpha = std::strtof(name.c_str() + slash + 1, nullptr);
            name = name.substr(0, slash);
        }
        if (!recipes || !recipes->palette.count(name)) fail("no palette colour '" + name + "'");
        Color c = recipes->palette.at(name);
        if (alpha >= 0) c.a = alpha;
        return c;
    }
    try {
        return hex(t);
    } catch (const std::exception& e) {
        // Passing the text through fail adds the source position to it.
        fail(e.what());
    }
}

Color Args::color(const std::string& key, Color def) const {
    auto it = words.named.find(key);
    return it == words.named.end() ? def : parseColor(it->second);
}

Paint Args::parsePaint(const std::string& t) const {
    auto open = t.find('(');
    if (open == std::string::npos) return Paint::solid(parseColor(t));
    if (t.back() != ')') fail("bad fill '" + t + "'");
    std::string fn = t.substr(0, open);
    // Drops the name and both outer parentheses: in 'v(@a,@b)' open is 1 and the length 8, so 5
    // characters remain, '@a,@b'.
    auto parts = splitOn(t.substr(open + 1, t.size() - open - 2), ',');
    std::vector<Color> cs;
    for (auto& p : parts)
        cs.push_back(parseColor(p));
    if (fn == "v" && cs.size() == 2) return Paint::vertical(cs[0], cs[1]);
    if (fn == "v" && cs.size() == 3) return Paint::vertical3(cs[0], cs[1], cs[2]);
    if (fn == "h" && cs.size() == 2) return Paint::horizontal(cs[0], cs[1]);
    if (fn == "r" && cs.size() == 2) return Paint::radial(cs[0], cs[1]);
    fail("bad fill '" + t + "' (want #hex, @name, v(a,b), v(a,b,c), h(a,b) or r(a,b))");
}

Vec2 Args::point(const std::string& t) const {
    auto comma = t.find(',');
    if (comma == std::string::npos) fail("bad point '" + t + "' (want X,Y)");
    // The split is at the first comma, so '1,2,3' leaves '2,3' as y and is refused as not numeric.
    std::string xs = t.substr(0, comma), ys = t.substr(comma + 1);
    if (!looksNumeric(xs) || !looksNumeric(ys)) fail("bad point '" + t + "'");
    return {std::strtof(xs.c_str(), nullptr), std::strtof(ys.c_str(), nullptr)};
}

Style parseStyle(const Args& a, const std::string& fillText) {
    Style st;
    if (fillText == "none")
        st.hasFill = false;
    else
        st.fill = a.parsePaint(fillText);
    if (a.has("line")) {
        auto parts = splitOn(a.str("line"), ':');
        st.line = std::strtof(parts[0].c_str(), nullptr);
        if (parts.size() > 1) st.lineColor = a.parseColor(parts[1]);
    }
    if (a.has("shadow")) {
        st.shadow.on = true;
        // The order is X:Y:BLUR:COLOUR, and parts not given keep the defaults of Style. shadow=2:3
        // sets the offset (2, 3) alone, while a single value sets no offset at all.
        auto parts = splitOn(a.str("shadow"), ':');
        if (parts.size() >= 2)
            st.shadow.offset = {std::strtof(parts[0].c_str(), nullptr),
                                std::strtof(parts[1].c_str(), nullptr)};
        if (parts.size() >= 3) st.shadow.blur = std::strtof(parts[2].c_str(), nullptr);
        if (parts.size() >= 4) st.shadow.color = a.parseColor(parts[3]);
    }
    st.gloss = a.num("gloss", 0);
    st.opacity = a.num("alpha", 1);
    return st;
}

void paintPicture(Canvas& c, const PictureRecipe& pic, const Recipes& recipes,
                  const std::map<std::string, std::string>& vars) {
    std::vector<SourceLine> body;
    // Works on copies, so one recipe can be painted repeatedly with different vars.
    for (auto l : pic.body) {
        l.text = substitute(l.text, vars, l);
        body.push_back(l);
    }
    runOps(c, body, recipes, 0);
}

} // namespace zk::art
