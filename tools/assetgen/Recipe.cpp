/*
 * Turns recipe text into palettes, parts, pictures and sounds. parseRecipeText drops comments and
 * blank lines, has expandRange unroll the loops, then walks the flat result directive by
 * directive, and each block directive consumes the lines of its own body. Names that no loop binds
 * survive expansion as plain text, so that substitute can fill them once a value is known. Syntax
 * errors are thrown as RecipeError with the file and line kept in the SourceLine. References
 * between recipes are not resolved here: a part or colour named in a body is stored without a
 * lookup.
 */
#include "tools/assetgen/Recipe.h"

#include "tools/assetcheck/AssetCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zk::art {

namespace fs = std::filesystem;

namespace {

using assetcheck::trim;

// Matches w only as a whole leading word: "for i in 1..3" starts with "for", "format" does not.
// The size test comes before t[n], so a line that is exactly w counts too.
bool startsWord(const std::string& t, const char* w) {
    size_t n = std::strlen(w);
    return t.compare(0, n, w) == 0 && (t.size() == n || std::isspace(static_cast<unsigned char>(t[n])));
}

[[noreturn]] void fail(const SourceLine& at, const std::string& msg) {
    throw RecipeError(at.where() + ": " + msg);
}

// Splits on commas and unrolls inclusive ranges: "1..3, boss" gives 1, 2, 3, boss. Blank items are
// skipped, but a list with nothing left is an error. Range values are printed afresh from the
// number, so "01..03" loses its zeros.
std::vector<std::string> listValues(const std::string& desc, const SourceLine& at) {
    std::vector<std::string> out;
    std::stringstream ss(desc);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item = trim(item);
        auto dots = item.find("..");
        if (dots != std::string::npos) {
            std::string a = item.substr(0, dots), b = item.substr(dots + 2);
            char* e1 = nullptr;
            char* e2 = nullptr;
            long lo = std::strtol(a.c_str(), &e1, 10), hi = std::strtol(b.c_str(), &e2, 10);
            // strtol has to reach the end of both texts, which turns down "1..x" and also "1 ..3",
            // where a space follows the number. Descending ranges fail, and the cap limits one
            // range to 100001 values.
            if (a.empty() || b.empty() || *e1 || *e2 || hi < lo || hi - lo > 100000)
                fail(at, "bad range '" + item + "'");
            for (long v = lo; v <= hi; ++v)
                out.push_back(std::to_string(v));
        } else if (!item.empty()) {
            out.push_back(item);
        }
    }
    if (out.empty()) fail(at, "empty list");
    return out;
}

// Recursive-descent arithmetic: + - * / % ( ), unary minus, numbers.
struct ExprParser {
    // Both references must outlive the parser. sum calls product, product calls primary, and
    // primary goes back to sum for brackets; this nesting is what gives * / % their precedence
    // over + and -.
    const std::string& s;
    size_t p = 0;
    const SourceLine& at;
    void ws() {
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
            ++p;
    }
    double primary() {
        ws();
        if (p < s.size() && s[p] == '(') {
            ++p;
            double v = sum();
            ws();
            if (p >= s.size() || s[p] != ')') fail(at, "missing ')' in '" + s + "'");
            ++p;
            return v;
        }
        // The minus takes only the next primary, so "-2*3" is (-2)*3 and "--2" is 2.
        if (p < s.size() && s[p] == '-') {
            ++p;
            return -primary();
        }
        char* end = nullptr;
        double v = std::strtod(s.c_str() + p, &end);
        if (end == s.c_str() + p) fail(at, "bad expression '" + s + "'");
        p = size_t(end - s.c_str());
        return v;
    }
    // Loops instead of recursing on the right, so operators group from the left: "8/4/2" is 1.
    // Values are doubles, hence "7/2" is 3.5.
    double product() {
        double v = primary();
        for (;;) {
            ws();
            if (p >= s.size()) return v;
            char op = s[p];
            if (op != '*' && op != '/' && op != '%') return v;
            ++p;
            double r = primary();
            if (op == '*') v *= r;
            if (op == '/') {
                if (r == 0) fail(at, "division by zero in '" + s + "'");
                v /= r;
            }
            if (op == '%') {
                if (r == 0) fail(at, "division by zero in '" + s + "'");
                // fmod accepts fractions and keeps the sign of the left operand: "-7 % 3" gives
                // -1, not 2.
                v = std::fmod(v, r);
            }
        }
    }
    // Returns at the first character it cannot use, such as ')', and leaves it to the caller to
    // decide whether that is an error.
    double sum() {
        double v = product();
        for (;;) {
            ws();
            if (p >= s.size() || (s[p] != '+' && s[p] != '-')) return v;
            char op = s[p++];
            double r = product();
            v = op == '+' ? v + r : v - r;
        }
    }
};

// Results within 1e-9 of a whole number print as integers, so rounding noise such as
// 3.0000000000000004 becomes "3" and can still serve as a range bound. Others get six significant
// digits: 10/3 prints as 3.33333.
std::string formatNumber(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(long(std::llround(v)));
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

// Where the bracket opened at `open` closes (nested pairs skipped); text.size() when it never does.
size_t closingParen(const std::string& text, size_t open) {
    int depth = 0;
    size_t j = open;
    for (; j < text.size(); ++j) {
        if (text[j] == '(') ++depth;
        if (text[j] == ')' && --depth == 0) break;
    }
    return j;
}

// Declared ahead because replaceBare and replaceVars call each other for nested brackets.
std::string replaceVars(const std::string& text, const std::map<std::string, std::string>& vars);

// Inside $( ... ) names may be written bare: "$(i*100)" reads the variable i.
std::string replaceBare(const std::string& expr, const std::map<std::string, std::string>& vars) {
    std::string out;
    for (size_t i = 0; i < expr.size();) {
        char ch = expr[i];
        if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_') {
            size_t j = i;
            // Takes the whole identifier before the lookup, so a variable i leaves the name
            // "index" alone. Unknown names are copied back, which makes evalAll keep the
            // expression for later.
            while (j < expr.size() && (std::isalnum(static_cast<unsigned char>(expr[j])) || expr[j] == '_'))
                ++j;
            std::string name = expr.substr(i, j - i);
            auto it = vars.find(name);
            out += it != vars.end() ? it->second : name;
            i = j;
        } else {
            out += ch;
            ++i;
        }
    }
    return replaceVars(out, vars);
}

// With i=4, "e$i.png" becomes "e4.png" and "${i}b" becomes "4b", but "$ib" asks for a variable ib.
// Unknown names stay as written, dollar included, for a later pass with more variables.
// Expressions only get their names filled in here; evalAll computes them.
std::string replaceVars(const std::string& text, const std::map<std::string, std::string>& vars) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '(') {
            size_t j = closingParen(text, i + 1);
            // An unclosed "$(" falls through and is copied unchanged; evalAll, which knows the
            // source line, reports it.
            if (j < text.size()) {
                out += "$(" + replaceBare(text.substr(i + 2, j - i - 2), vars) + ")";
                i = j;
                continue;
            }
        }
        if (text[i] != '$' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        size_t j = i + 1;
        std::string name;
        bool braced = text[j] == '{';
        if (braced) {
            size_t close = text.find('}', j);
            if (close == std::string::npos) {
                out += text[i];
                continue;
            }
            name = text.substr(j + 1, close - j - 1);
            j = close + 1;
        } else {
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                ++j;
            name = text.substr(i + 1, j - i - 1);
        }
        auto it = vars.find(name);
        if (name.empty() || it == vars.end()) {
            out += text[i];
            continue;
        }
        out += it->second;
        // The loop's own ++i then steps to j, the first character after the name or its closing
        // brace.
        i = j - 1;
    }
    return out;
}

// Computes the groups whose names are filled in: "x=$(3*100+5)" becomes "x=305". Text outside the
// groups is copied as it is.
std::string evalAll(const std::string& text, const SourceLine& at) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '(') {
            size_t j = closingParen(text, i + 1);
            if (j >= text.size()) fail(at, "unclosed $(");
            std::string expr = text.substr(i + 2, j - i - 2);
            // One leftover name holds back the whole group: "$(3*100+w)" is returned with its
            // brackets, so that substitute can finish it.
            bool unbound =
                expr.find('$') != std::string::npos || std::any_of(expr.begin(), expr.end(), [](char ch) {
                    return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_';
                });
            if (unbound) {
                out += text.substr(i, j - i + 1); // still has unbound names: keep for later
            } else {
                out += formatNumber(evalExpression(expr, at));
            }
            i = j;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Expands lines b up to but not including e. Loop bodies recurse with the outer variables set, so
// "for i in 1..2" around "for j in 1..$i" yields the pairs 1-1, 2-1 and 2-2. Copied lines keep
// their file and number, so a later error still points to the source line.
std::vector<SourceLine> expandRange(const std::vector<SourceLine>& lines, size_t b, size_t e,
                                    const std::map<std::string, std::string>& vars) {
    std::vector<SourceLine> out;
    for (size_t i = b; i < e; ++i) {
        std::string t = trim(lines[i].text);
        if (startsWord(t, "for")) {
            // for VAR in LIST
            std::istringstream ws(replaceVars(t, vars));
            std::string kw, var, in, rest;
            ws >> kw >> var >> in;
            std::getline(ws, rest);
            if (var.empty() || in != "in") fail(lines[i], "want 'for NAME in LIST'");
            auto values = listValues(evalAll(trim(rest), lines[i]), lines[i]);
            // Counts nested loops, so that this header pairs with its own endfor and not with an
            // inner one.
            int depth = 1;
            size_t j = i + 1;
            for (; j < e; ++j) {
                std::string u = trim(lines[j].text);
                if (startsWord(u, "for")) ++depth;
                if (u == "endfor" && --depth == 0) break;
            }
            if (j >= e) fail(lines[i], "'for' without 'endfor'");
            for (auto& v : values) {
                // Each round gets its own copy of the variables, so a loop name is gone after its
                // endfor, and an inner loop may reuse an outer name without changing it.
                auto inner = vars;
                inner[var] = v;
                auto sub = expandRange(lines, i + 1, j, inner);
                out.insert(out.end(), sub.begin(), sub.end());
            }
            i = j;
            continue;
        }
        if (t == "endfor") fail(lines[i], "'endfor' without 'for'");
        SourceLine l = lines[i];
        l.text = evalAll(replaceVars(l.text, vars), l);
        out.push_back(l);
    }
    return out;
}

// "end" is included so that a stray one stops a picture or sound body and is reported by the main
// loop instead of being stored as an op.
bool isDirective(const std::string& t) {
    for (const char* w : {"picture", "part", "palette", "sound", "music", "end"})
        if (startsWord(t, w)) return true;
    return false;
}

} // namespace

// Splits on whitespace outside quotes. The first '=' outside quotes makes a named word: text="a
// b=c" stores "a b=c" under text. A word stays positional when the '=' comes first, when a quote
// precedes it, or when the word starts with '#'. A repeated key keeps its last value.
Words splitWords(const SourceLine& line) {
    Words w;
    w.src = line;
    const std::string& s = line.text;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i >= s.size()) break;
        std::string tok;
        long eqPos = -1;
        bool quoteBeforeEq = false;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) {
            if (s[i] == '"') {
                size_t close = s.find('"', i + 1);
                if (close == std::string::npos) fail(line, "unclosed quote");
                if (eqPos < 0) quoteBeforeEq = true;
                tok += s.substr(i + 1, close - i - 1);
                i = close + 1;
                continue;
            }
            // The position counts within tok, which has lost its quotes, not within the line.
            if (s[i] == '=' && eqPos < 0) eqPos = long(tok.size());
            tok += s[i++];
        }
        if (eqPos > 0 && !quoteBeforeEq && tok[0] != '#')
            w.named[tok.substr(0, size_t(eqPos))] = tok.substr(size_t(eqPos) + 1);
        else
            w.positional.push_back(tok);
    }
    return w;
}

double evalExpression(const std::string& expr, const SourceLine& where) {
    ExprParser p{expr, 0, where};
    double v = p.sum();
    p.ws();
    // The parser stops quietly at text it cannot use, so leftovers as in "2 3" or "1)" are caught
    // here.
    if (p.p != expr.size()) fail(where, "bad expression '" + expr + "'");
    return v;
}

// Finishes text whose names were still open after expandMacros: with n=3, "$(n*20)" becomes "60".
// Names missing from vars pass through without an error.
std::string substitute(const std::string& text, const std::map<std::string, std::string>& vars,
                       const SourceLine& where) {
    return evalAll(replaceVars(text, vars), where);
}

std::vector<SourceLine> expandMacros(const std::vector<SourceLine>& lines) {
    return expandRange(lines, 0, lines.size(), {});
}

// "boss{n}_a" against "boss12_a" sets var to "n" and value to "12". A pattern without a
// placeholder returns false, so plain names need their own comparison. Use the outputs only on
// true: value is already overwritten when a '/' in it causes the refusal.
bool matchPattern(const std::string& pattern, const std::string& name, std::string& var, std::string& value) {
    auto open = pattern.find('{');
    if (open == std::string::npos) return false;
    auto close = pattern.find('}', open);
    if (close == std::string::npos) return false;
    std::string pre = pattern.substr(0, open), post = pattern.substr(close + 1);
    // The extra 1 demands a non-empty value. The check also keeps prefix and suffix from
    // overlapping, which would make the length computed below wrap around.
    if (name.size() < pre.size() + post.size() + 1) return false;
    if (name.compare(0, pre.size(), pre) != 0) return false;
    if (name.compare(name.size() - post.size(), post.size(), post) != 0) return false;
    value = name.substr(pre.size(), name.size() - pre.size() - post.size());
    if (value.find('/') != std::string::npos) return false;
    var = pattern.substr(open + 1, close - open - 1);
    return true;
}

// Adds to what `into` already holds, so several files build one set. A later colour or part
// replaces the one of the same name, while pictures and sounds are appended, duplicates included.
void parseRecipeText(const std::string& text, const std::string& file, Recipes& into) {
    std::vector<SourceLine> raw;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before comments and blank lines are dropped, so that reported numbers match the
        // file.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        raw.push_back({file, n, line});
    }
    // Loops are unrolled before directives are looked at, so a loop may wrap whole pictures or
    // parts.
    auto lines = expandMacros(raw);
    for (size_t i = 0; i < lines.size(); ++i) {
        const SourceLine& L = lines[i];
        Words w = splitWords(L);
        const std::string kw = w.word(0);
        // Collects the block that starts at `from` and moves the outer i, captured by reference.
        // Parts run to "end" and fail on another directive or at the end of the text; the other
        // blocks stop before the next directive.
        auto body = [&](size_t from, bool untilEnd) {
            std::vector<SourceLine> out;
            size_t j = from;
            for (; j < lines.size(); ++j) {
                std::string t = trim(lines[j].text);
                if (untilEnd && t == "end") break;
                if (!untilEnd && isDirective(t)) break;
                if (isDirective(t) && !(t == "end"))
                    fail(lines[j], "'" + t + "' inside a part (missing 'end'?)");
                out.push_back(lines[j]);
            }
            if (untilEnd && j >= lines.size()) fail(L, "part without 'end'");
            // The outer ++i then lands just after "end", or exactly on the directive that stopped
            // the body.
            i = untilEnd ? j : j - 1;
            return out;
        };
        if (kw == "palette") {
            if (w.positional.size() != 3) fail(L, "want 'palette NAME #RRGGBB'");
            try {
                into.palette[w.word(1)] = hex(w.word(2));
            } catch (const std::exception& e) {
                fail(L, e.what());
            }
        } else if (kw == "part") {
            if (w.positional.size() != 2) fail(L, "want 'part NAME [param=default ...]'");
            PartRecipe p{w.word(1), w.named, {}};
            p.body = body(i + 1, true);
            into.parts[p.name] = std::move(p);
        } else if (kw == "picture") {
            if (w.positional.size() != 4)
                fail(L, "want 'picture NAME WIDTH HEIGHT [archive=NAME] [sample=LIST]'");
            PictureRecipe p;
            p.src = L;
            p.pattern = w.word(1);
            // Loop variables are already replaced at this point, so a '$' still in the name
            // belongs to something no loop defined.
            if (p.pattern.find('$') != std::string::npos)
                fail(L, "unknown name in '" + p.pattern + "' (write ${name} when letters follow)");
            p.w = std::atoi(w.word(2).c_str());
            p.h = std::atoi(w.word(3).c_str());
            // atoi gives 0 for text that is no number, so the lower bound refuses that as well.
            if (p.w <= 0 || p.h <= 0 || p.w > 8192 || p.h > 8192) fail(L, "bad picture size");
            if (w.named.count("archive")) p.archive = w.named["archive"];
            if (w.named.count("sample")) p.samples = listValues(w.named["sample"], L);
            if (w.named.count("min")) {
                p.hasMin = true;
                p.min = std::atol(w.named["min"].c_str());
            }
            if (w.named.count("max")) {
                p.hasMax = true;
                p.max = std::atol(w.named["max"].c_str());
            }
            p.body = body(i + 1, false);
            into.pictures.push_back(std::move(p));
        } else if (kw == "sound" || kw == "music") {
            if (w.positional.size() != 2) fail(L, "want '" + kw + " NAME [param=value ...]'");
            SoundRecipe s;
            s.src = L;
            s.name = w.word(1);
            s.music = kw == "music";
            s.params = w.named;
            // Sound lines are split right away, while picture and part bodies stay text that
            // substitute can still work on.
            for (auto& b : body(i + 1, false))
                s.body.push_back(splitWords(b));
            into.sounds.push_back(std::move(s));
        } else if (kw == "end") {
            fail(L, "'end' without 'part'");
        } else {
            fail(L, "expected picture, part, palette, sound or music, found '" + kw + "'");
        }
    }
}

// Without bounds anything passes, text included. With one, the value must be a whole decimal
// number and the limits are inclusive: min=10 max=20 takes "10" and "20" but neither "21" nor
// "12a".
bool PictureRecipe::accepts(const std::string& value) const {
    if (!hasMin && !hasMax) return true;
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end) return false;
    return (!hasMin || v >= min) && (!hasMax || v <= max);
}

Recipes loadRecipes(const fs::path& artDir) {
    Recipes r;
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(artDir / "pictures", ec))
        for (auto& e : fs::directory_iterator(artDir / "pictures"))
            if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    // Directory order is unspecified; sorting settles which duplicate part or colour wins.
    // sounds.txt is added after the sort and so is read last.
    std::sort(files.begin(), files.end());
    if (fs::is_regular_file(artDir / "sounds.txt", ec)) files.push_back(artDir / "sounds.txt");
    if (files.empty()) throw RecipeError("no recipes under " + artDir.string());
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) throw RecipeError("cannot read " + f.string());
        std::stringstream ss;
        ss << in.rdbuf();
        // Errors name files from the art folder on: for data/Art that is "Art/pictures/a.txt".
        parseRecipeText(ss.str(), fs::relative(f, artDir.parent_path()).string(), r);
    }
    return r;
}

} // namespace zk::art
