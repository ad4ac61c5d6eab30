/*
 * Reads driver scripts and runs them against a game session. parseScript splits the text into
 * words and checks the numbers of built-in commands, so such mistakes surface before the game
 * starts. runScript then takes the lines in order: a built-in from kCommands first, next the
 * commands and expectations supplied by the session's options. Commands report failure by
 * throwing, and the first failure ends the run with the script's line number. A Run carries what
 * was already matched from line to line, so that one recorded sound, share, address or event
 * satisfies one expectation only.
 */
#include "driver/Script.h"
#include "engine/Numbers.h"

#include "engine/RichText.h"

#include "engine/Widgets.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

namespace driver {

// Splits at spaces, tabs and carriage returns, the last so that files with Windows line ends read
// the same. A line that is blank or only a comment gives no words.
std::vector<std::string> splitWords(const std::string& line, int lineNumber) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // A '#' opens a comment only where a word would start; inside a word, as in a#b, it is an
        // ordinary character.
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        // Quotes count only at the start of a word, so an argument with a space is quoted whole:
        // "KEY=a b", not KEY="a b". An empty pair of quotes gives an empty word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    w.push_back(line[i++]);
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w.push_back(c);
                }
            }
            if (!closed) throw DriverError(std::to_string(lineNumber) + ": unterminated quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w.push_back(line[i++]);
        }
        words.push_back(std::move(w));
    }
    return words;
}

namespace {

// Declared ahead because the overload with a range calls it; the definition follows after
// parseScript, in the same unnamed namespace.
double number(const std::string& s, const char* what);

// What a built-in command's number may be. Beyond these a line would stall the run for hours or
// overflow the clock's tick arithmetic; longer idle time is what clock jumps are for.
struct NumberRange {
    // Completes the sentence "expected ..., got ..." in the error messages.
    const char* what;
    // Both ends are allowed values.
    double min, max;
    bool whole;
    // Added to the out-of-range message as it stands, hence the leading space in those that have
    // text.
    const char* hint;
};
// The upper end still fits the int that the frames command casts to.
constexpr NumberRange kFrameCount{"a number of frames", 0, 1e9, true, ""};
constexpr NumberRange kWaitSeconds{"seconds", 0, 3600, false,
                                   " (for longer, move the clock with clock +SECONDS)"};
constexpr NumberRange kClockSeconds{"seconds", -3.15e9, 3.15e9, false, " (about a century either way)"};

// Parses first, then checks for a whole number, then the range: for frames, 1.5 fails the second
// check and -1 the third.
double number(const std::string& s, const NumberRange& range) {
    double v = number(s, range.what);
    if (range.whole && v != std::floor(v))
        throw DriverError(std::string("expected ") + range.what + " (a whole number), got \"" + s + "\"");
    if (v < range.min || v > range.max) {
        std::ostringstream m;
        // Fixed notation without decimals keeps large limits readable: 1000000000 instead of
        // 1e+09.
        m << std::fixed << std::setprecision(0) << "\"" << s << "\" is out of range: " << range.what
          << " from " << range.min << " to " << range.max << range.hint;
        throw DriverError(m.str());
    }
    return v;
}

// The numbers of the built-in commands, checked before anything runs.
void checkNumbers(const std::vector<std::string>& w) {
    // The caller must pass at least one word.
    const std::string& cmd = w[0];
    // A line with the wrong number of words, or a clock value without a sign, passes through here;
    // it is refused with the usage when the run reaches it.
    if (cmd == "frames" && w.size() == 2)
        number(w[1], kFrameCount);
    else if (cmd == "wait" && w.size() == 2)
        number(w[1], kWaitSeconds);
    else if (cmd == "clock" && w.size() == 2 && !w[1].empty() && (w[1][0] == '+' || w[1][0] == '-'))
        number(w[1], kClockSeconds);
    else if (cmd == "wait-for" && w.size() == 4)
        number(w[3], kWaitSeconds);
}

} // namespace

// Throws at the first bad line. The numbers kept with the lines count from 1 and include blank and
// comment lines, so they match the file in an editor.
std::vector<ScriptLine> parseScript(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Stands outside the try because splitWords puts the line number into its own message;
        // inside, the number would appear twice.
        auto words = splitWords(line, n);
        if (words.empty()) continue;
        try {
            checkNumbers(words);
        } catch (const DriverError& e) {
            // checkNumbers knows no line numbers, so the line is put in front here.
            throw DriverError(std::to_string(n) + ": " + e.what());
        }
        lines.push_back({n, std::move(words)});
    }
    return lines;
}

namespace {

// Turns a whole word into a finite number or throws; the message quotes the word as written, sign
// included.
double number(const std::string& s, const char* what) {
    double v = 0;
    std::string t = s;
    // Takes off one leading plus, which the script syntax uses for "+SECONDS"; a minus is left to
    // the parser.
    if (!t.empty() && t[0] == '+') t = t.substr(1);
    auto r = eng::fromChars(t.data(), t.data() + t.size(), v);
    // The parser has to reach the end of the word, so 5s is refused although it begins with a
    // number.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        throw DriverError(std::string("expected ") + what + ", got \"" + s + "\"");
    return v;
}

std::string stripTags(const std::string& s) {
    return eng::stripRichText(s);
}

using Words = std::vector<std::string>;

// Records of one kind (sounds, share posts, addresses, events) as expectations see them: those
// before `from` are out of view (sounds of an earlier launch), `used` were matched by an
// expectation and are not matched again.
struct Seen {
    // Index of the first record in view; launch moves it for sounds.
    size_t from = 0;
    // Indices into the recorder's list, so they hold only while records are appended and not
    // removed or reordered.
    std::set<size_t> used;

    // Returns the index of the earliest unmatched record that fits, without marking it. The
    // expectation that consumes the record adds the index to used itself; the "no-" commands leave
    // it alone.
    template <class T, class Match> std::optional<size_t> find(const std::vector<T>& all, Match match) const {
        // The start is capped in case the list is shorter than from.
        for (size_t i = std::min(from, all.size()); i < all.size(); ++i)
            if (!used.count(i) && match(all[i])) return i;
        return std::nullopt;
    }
    // Joins the records still in view for an error message, under the same rules as find.
    template <class T, class Show> std::string list(const std::vector<T>& all, Show show) const {
        std::string s;
        for (size_t i = std::min(from, all.size()); i < all.size(); ++i)
            if (!used.count(i)) s += (s.empty() ? "" : ", ") + show(all[i]);
        return s.empty() ? "nothing" : s;
    }
};

// What one run of a script keeps from line to line.
struct Run {
    Session& s;
    std::ostream& out;
    // Only sounds is started afresh by launch; the other three keep their matches for the whole
    // run, over several launches.
    Seen sounds, shares, opened, events;
};

// One built-in command. findCommand looks it up by name, runScript checks the word count and calls
// run, and commandHelp prints usage and help, so a new entry in the table needs no change
// elsewhere.
struct Command {
    std::string_view name; // the first word, or the first two ("expect sound")
    std::string_view usage;
    std::string_view help;
    // These limits include the words of the name itself: "wait-for scene NAME [MAX]" has 3 to 4.
    size_t minWords, maxWords;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // through Run.
    void (*run)(Run&, const Words&);
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// ---- helpers of the expectations ----

void checkScene(Run& x, const std::string& name) {
    if (x.s.sceneLoaded(name)) return;
    // Collects the loaded scenes for the message, which helps to see where the game got stuck
    // instead.
    std::string loaded;
    for (auto* sc : x.s.game().scenes().scenes())
        loaded += " " + sc->name();
    throw DriverError("scene " + name + " is not loaded (loaded:" + loaded + ")");
}

// A missing node fails for both values of want. So "expect inactive" requires that the node
// exists, while "wait-for inactive" also accepts one that is gone.
void checkActive(Run& x, const std::string& path, bool want) {
    eng::Node* n = x.s.find(path);
    if (!n) throw DriverError("no node " + path);
    // The message names the actual state, the opposite of want.
    if (n->activeInHierarchy() != want)
        throw DriverError("node " + path + " is " + (want ? "inactive" : "active"));
}

// A tap would reach the button now: shown, interactable and not covered.
bool tappable(Session& s, const std::string& path) {
    eng::Node* n = s.find(path);
    if (!n || !n->activeInHierarchy()) return false;
    auto* b = n->get<eng::Button>();
    // An empty result of coverOf means that nothing lies over the button.
    return b && b->interactable && s.coverOf(*n).empty();
}

// Local date and time of Unix seconds at a UTC offset, "2027-01-01 09:03:00".
std::string localTime(std::int64_t unixSeconds, std::int64_t offset) {
    // Adding the offset first lets the rest calculate as if in UTC.
    std::int64_t t = unixSeconds + offset;
    // Rounds down for times before 1970 too, where plain division would round towards zero: t = -1
    // gives day -1 and second 86399, so 23:59:59 of the day before.
    std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    std::int64_t secs = t - days * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    std::int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    // Years start on 1 March in this calculation, which puts the leap day at the end. doe is the
    // day within a 400-year era of 146097 days, yoe the year within it.
    std::int64_t doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // For 2027-01-01 (day 20819) the era is 5 and doe 9802, so yoe is 26, y is 2026, doy 306 and
    // mp 10, counted from March = 0.
    std::int64_t y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    // Continuing the example, d = 306 - 306 + 1 = 1 and m = 10 - 9 = 1.
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
    // January and February still belong to the March year before, so 2026 becomes 2027 here.
    if (m <= 2) ++y;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    return buf;
}

// Whether a notification due at `unixSeconds` matches AT: "+SECONDS" from now (to the second, either
// way), "HH:MM:SS" (local time of day) or "YYYY-MM-DD HH:MM:SS" / "YYYY-MM-DDTHH:MM:SS" (local).
bool dueAt(Run& x, std::int64_t unixSeconds, const std::string& at) {
    eng::IClock& c = x.s.clock();
    if (!at.empty() && at[0] == '+') {
        // Keeps the fraction of the current second: at 1000.4 s, +60 asks for 1060.4.
        double want = static_cast<double>(c.unixMillis()) / 1000.0 + number(at, "+SECONDS");
        // Due times are whole seconds, so a second either way is accepted; 1060.4 matches 1060 and
        // 1061.
        return std::abs(static_cast<double>(unixSeconds) - want) <= 1.0;
    }
    std::string local = localTime(unixSeconds, c.utcOffsetSeconds());
    std::string a = at;
    // Brings both date forms to the one that localTime writes; the T form needs no quotes in a
    // script.
    std::replace(a.begin(), a.end(), 'T', ' ');
    // 8 characters are a time of day, 19 a date with time; another length is an error, not a
    // mismatch.
    bool ok = a.size() == 8 || a.size() == 19;
    for (size_t i = 0; ok && i < a.size(); ++i) {
        // In the pattern a 0 stands for a digit and other characters for themselves. Only the
        // shape is checked: 25:00:00 passes here but matches no time.
        char k = (a.size() == 8 ? std::string("00:00:00") : std::string("0000-00-00 00:00:00"))[i];
        ok = k == '0' ? std::isdigit(static_cast<unsigned char>(a[i])) != 0 : a[i] == k;
    }
    if (!ok)
        throw DriverError("expected a time +SECONDS, HH:MM:SS or YYYY-MM-DDTHH:MM:SS, got \"" + at + "\"");
    // Compares the end of the local time, so HH:MM:SS matches on whichever day the notification is
    // due.
    return local.compare(local.size() - a.size(), a.size(), a) == 0;
}

std::string describe(Run& x, const headless::RecordingNotifications::Note& n) {
    // Becomes negative for a notification whose time has passed.
    std::int64_t from = n.unixSeconds - x.s.clock().unixMillis() / 1000;
    return "id " + std::to_string(n.id) + " " + quoted(n.text) + " at " +
           localTime(n.unixSeconds, x.s.clock().utcOffsetSeconds()) + " (" + std::to_string(from) +
           " s from now)";
}

// Returns a pointer into the recorder's list, or null if the id is not scheduled; use it before
// the game runs on and may change the list.
const headless::RecordingNotifications::Note* notification(Run& x, const std::string& id) {
    int want = static_cast<int>(number(id, "a notification id"));
    for (auto& n : x.s.recorders().notifications->scheduled)
        if (n.id == want) return &n;
    return nullptr;
}

std::string describe(const eng::SharePost& p) {
    return quoted(p.text) + (p.url.empty() ? " without a link" : " with the link " + p.url) +
           (p.imagePath.empty() ? ", no picture" : ", picture " + p.imagePath);
}

// expect share "TEXT" [URL|no-link] [image|no-image]
bool shareMatches(const eng::SharePost& p, const Words& w) {
    // The text must match exactly. The words after it are conditions that must all hold; without
    // them the text alone decides, whatever link or picture the post has.
    if (p.text != w[2]) return false;
    for (size_t i = 3; i < w.size(); ++i) {
        const std::string& a = w[i];
        // A word that is none of the three keywords is taken as the link, compared in full.
        if (a == "image"      ? p.imagePath.empty()
            : a == "no-image" ? !p.imagePath.empty()
            : a == "no-link"  ? !p.url.empty()
                              : p.url != a)
            return false;
    }
    return true;
}

std::string describe(const headless::RecordingAnalytics::Event& e) {
    std::string s = e.name;
    for (auto& [k, v] : e.values)
        s += " " + k + "=" + v;
    return s;
}

// expect event NAME [KEY=VALUE ...]
bool eventMatches(const headless::RecordingAnalytics::Event& e, const Words& w) {
    if (e.name != w[2]) return false;
    // Only the keys given are compared; further values of the event do not matter.
    for (size_t i = 3; i < w.size(); ++i) {
        // Splits at the first '=', so the value may contain more: a=b=c is key a with value b=c.
        size_t eq = w[i].find('=');
        if (eq == std::string::npos) throw DriverError("expected KEY=VALUE, got \"" + w[i] + "\"");
        auto it = e.values.find(w[i].substr(0, eq));
        if (it == e.values.end() || it->second != w[i].substr(eq + 1)) return false;
    }
    return true;
}

// Lists the recorders' full contents, including records already matched by an expectation; the Run
// is needed for the clock and the session.
std::string dumpServices(Run& x) {
    auto& r = x.s.recorders();
    std::ostringstream o;
    for (auto& n : r.notifications->scheduled)
        o << "notification " << describe(x, n) << "\n";
    for (auto& p : r.share->posts)
        o << "share " << describe(p) << "\n";
    for (auto& u : r.app->opened)
        o << "opened " << u << "\n";
    for (auto& e : r.analytics->events)
        o << "event " << describe(e) << "\n";
    o << "banner " << (r.banner->visible() ? "shown" : "hidden") << "\n";
    o << "quit " << (r.app->quitRequested() ? "asked for" : "not asked for") << "\n";
    o << "music " << (r.audio->currentMusic().empty() ? "none" : r.audio->currentMusic()) << "\n";
    return o.str();
}

void waitFor(Run& x, const Words& w, const std::function<bool()>& cond) {
    // The fourth word is the optional limit; without it the wait ends after 30 s, the figure
    // repeated in the message below.
    double max = w.size() == 4 ? number(w[3], kWaitSeconds) : 30;
    // Runs the game until cond holds; a false result means the limit ran out first.
    if (!x.s.advanceUntil(cond, max))
        throw DriverError("wait-for " + w[1] + " " + w[2] + ": not within " +
                          (w.size() == 4 ? w[3] : std::string("30")) + " s");
}

// `tap [--force] PATH`: the words after the command, without the flag.
std::pair<bool, std::string> tapTarget(const Words& w, const char* usage) {
    // The flag counts only as the first of two arguments; two arguments without it usually mean a
    // label with spaces that was not quoted, so the usage is reported.
    bool force = w.size() == 3 && w[1] == "--force";
    if (w.size() == 3 && !force) throw DriverError(std::string("usage: ") + usage);
    return {force, w.back()};
}

// ---- the commands, in the order `zarvok run --help` lists them ----

const Command kCommands[] = {
    // The game's life and time.
    {"launch", "launch", "start the game from its first scene (its first frame runs)", 1, 1,
     [](Run& x, const Words&) {
         // Sounds of the new launch are in view from its first frame on.
         x.sounds = Seen{x.s.recorders().audio->sounds.size(), {}};
         // The view has to be set before this call: launch runs the first frame, and counting
         // afterwards would hide the sounds played in it.
         x.s.launch();
     }},
    {"kill", "kill", "end the game as a killed process would: nothing more runs or is written", 1, 1,
     [](Run& x, const Words&) { x.s.kill(); }},
    {"frames", "frames N", "run N frames of 1/60 s", 2, 2,
     [](Run& x, const Words& w) { x.s.frames(static_cast<int>(number(w[1], kFrameCount))); }},
    {"wait", "wait SECONDS", "run frames for that many seconds of frame time", 2, 2,
     [](Run& x, const Words& w) { x.s.wait(number(w[1], kWaitSeconds)); }},
    {"clock", "clock +SECONDS | clock -SECONDS", "move the device clock without running frames", 2, 2,
     [](Run& x, const Words& w) {
         const std::string& a = w[1];
         // parseScript lets a value without a sign through, so "clock 5" ends here with the usage.
         if (a.empty() || (a[0] != '+' && a[0] != '-'))
             throw DriverError("usage: clock +SECONDS | clock -SECONDS");
         x.s.clockJump(number(a, kClockSeconds));
     }},

    // Input, as a person gives it.
    {"tap", "tap [--force] PATH",
     "press a shown, interactable button; fails naming what covers it (--force presses it anyway)", 2, 3,
     [](Run& x, const Words& w) {
         auto [force, path] = tapTarget(w, "tap [--force] PATH");
         x.s.tap(path, force);
     }},
    {"tap-label", "tap-label [--force] \"TEXT\"", "press the one button of the topmost screen labelled TEXT",
     2, 3,
     [](Run& x, const Words& w) {
         auto [force, label] = tapTarget(w, "tap-label [--force] \"TEXT\"");
         x.s.tapLabel(label, force);
     }},
    {"back", "back", "press the back key (Esc) and run one frame", 1, 1,
     [](Run& x, const Words&) { x.s.back(); }},

    // Waiting for the screen, up to MAX seconds (default 30) of frame time.
    {"wait-for scene", "wait-for scene NAME [MAX]", "until the scene is loaded", 3, 4,
     [](Run& x, const Words& w) { waitFor(x, w, [&] { return x.s.sceneLoaded(w[2]); }); }},
    {"wait-for active", "wait-for active PATH [MAX]", "until the node is shown", 3, 4,
     [](Run& x, const Words& w) {
         waitFor(x, w, [&] {
             // Looked up again at each check, since the node may not exist yet when the wait
             // begins.
             auto* n = x.s.find(w[2]);
             return n && n->activeInHierarchy();
         });
     }},
    {"wait-for inactive", "wait-for inactive PATH [MAX]", "until the node is hidden or gone", 3, 4,
     [](Run& x, const Words& w) {
         waitFor(x, w, [&] {
             auto* n = x.s.find(w[2]);
             // Unlike "expect inactive", a node that no longer exists ends the wait.
             return !n || !n->activeInHierarchy();
         });
     }},
    {"wait-for tappable", "wait-for tappable PATH [MAX]",
     "until a tap would reach the button (shown, interactable, uncovered)", 3, 4,
     [](Run& x, const Words& w) { waitFor(x, w, [&] { return tappable(x.s, w[2]); }); }},
    {"wait-for visible-text", "wait-for visible-text \"TEXT\" [MAX]", "until a shown label contains TEXT", 3,
     4, [](Run& x, const Words& w) { waitFor(x, w, [&] { return x.s.visibleText(w[2]); }); }},

    // The screen.
    {"expect scene", "expect scene NAME", "the scene is loaded", 3, 3,
     [](Run& x, const Words& w) { checkScene(x, w[2]); }},
    {"expect active", "expect active PATH", "the node is shown", 3, 3,
     [](Run& x, const Words& w) { checkActive(x, w[2], true); }},
    {"expect inactive", "expect inactive PATH", "the node is hidden", 3, 3,
     [](Run& x, const Words& w) { checkActive(x, w[2], false); }},
    {"expect text", "expect text PATH \"TEXT\"", "the label reads TEXT (colour tags ignored)", 4, 4,
     [](Run& x, const Words& w) {
         std::string got = x.s.text(w[2]);
         // Tags are taken off the expected text here, before the comparison.
         std::string want = stripTags(w[3]);
         if (got != want)
             throw DriverError("text of " + w[2] + " is \"" + got + "\", expected \"" + want + "\"");
     }},
    {"expect visible-text", "expect visible-text \"TEXT\"", "a shown label contains TEXT", 3, 3,
     [](Run& x, const Words& w) {
         if (!x.s.visibleText(stripTags(w[2])))
             throw DriverError("no visible text contains \"" + w[2] + "\"");
     }},
    {"expect tappable", "expect tappable PATH", "a tap would reach the button now", 3, 3,
     [](Run& x, const Words& w) {
         if (tappable(x.s, w[2])) return;
         // The check has already failed; the rest only finds the reason for the message.
         eng::Node* n = x.s.find(w[2]);
         // If the node is a shown and interactable button, being covered is the one condition of
         // tappable left to fail.
         if (n && n->activeInHierarchy() && n->get<eng::Button>() && n->get<eng::Button>()->interactable)
             throw DriverError("button " + w[2] + " is covered: a tap on it reaches " + x.s.coverOf(*n));
         throw DriverError("node " + w[2] + " is missing, hidden, not a button or not interactable");
     }},

    // Stored values.
    {"expect pref", "expect pref KEY VALUE|missing", "the stored value (decrypted) is VALUE", 4, 4,
     [](Run& x, const Words& w) {
         auto v = x.s.readPref(w[2]);
         // A key without a stored value compares as the word missing.
         std::string got = v ? *v : "missing";
         if (got != w[3])
             throw DriverError("pref " + w[2] + " is " + (v ? "\"" + *v + "\"" : "missing") + ", expected " +
                               w[3]);
     }},
    {"set", "set pref KEY VALUE", "store a value (encrypted, as the game does)", 4, 4,
     [](Run& x, const Words& w) {
         // The table knows this command as "set" alone, so the second word is checked here and not
         // by findCommand.
         if (w[1] != "pref") throw DriverError("usage: set pref KEY VALUE");
         x.s.writePref(w[2], w[3]);
     }},

    // Sound and music. Sounds are those of the current launch from its first frame; a matched
    // one is used up, the others stay in view.
    {"expect sound", "expect sound ID", "an effect or music start ID not yet matched", 3, 3,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().audio->sounds;
         if (auto i = x.sounds.find(all, [&](const std::string& id) { return id == w[2]; })) {
             // Uses up this one record: a sound expected twice must have been played twice.
             x.sounds.used.insert(*i);
             return;
         }
         throw DriverError("sound " + w[2] + " was not played (played and not yet matched: " +
                           x.sounds.list(all, [](const std::string& id) { return id; }) + ")");
     }},
    {"expect no-sound", "expect no-sound ID", "no effect or music start ID beyond those matched", 3, 3,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().audio->sounds;
         // Sounds consumed by an earlier "expect sound" are out of view, so this asks whether
         // there was one more. The match is not marked as used.
         if (x.sounds.find(all, [&](const std::string& id) { return id == w[2]; }))
             throw DriverError("sound " + w[2] + " was played (played and not yet matched: " +
                               x.sounds.list(all, [](const std::string& id) { return id; }) + ")");
     }},
    {"expect music", "expect music ID|none", "the music now playing", 3, 3,
     [](Run& x, const Words& w) {
         std::string now = x.s.recorders().audio->currentMusic();
         if ((now.empty() ? "none" : now) != w[2])
             throw DriverError("the music is " + (now.empty() ? std::string("none") : now) + ", expected " +
                               w[2]);
     }},

    // Platform services: notifications, shares, addresses, analytics, banner, quit.
    {"expect notification", "expect notification ID [\"TEXT\"] [AT]",
     "the notification scheduled under ID, with that text, due at AT (+SECONDS from now, HH:MM:SS or "
     "YYYY-MM-DDTHH:MM:SS local)",
     3, 5,
     [](Run& x, const Words& w) {
         const auto* n = notification(x, w[2]);
         if (!n) throw DriverError("no notification is scheduled under id " + w[2]);
         // The fourth word is read as the text in every case, so a time can only be given after a
         // text.
         if (w.size() >= 4 && n->text != w[3])
             throw DriverError("notification " + describe(x, *n) + ", expected the text " + quoted(w[3]));
         if (w.size() == 5 && !dueAt(x, n->unixSeconds, w[4]))
             throw DriverError("notification " + describe(x, *n) + ", expected it at " + w[4]);
     }},
    {"expect no-notification", "expect no-notification ID", "nothing is scheduled under ID", 3, 3,
     [](Run& x, const Words& w) {
         // The message describes the notification found, with its text and due time.
         if (const auto* n = notification(x, w[2])) throw DriverError("notification " + describe(x, *n));
     }},
    {"expect share", "expect share \"TEXT\" [URL|no-link] [image|no-image]",
     "a share post with that text (and link, picture) not yet matched", 3, 5,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().share->posts;
         // Takes the earliest fitting post; a less specific expectation placed first can use up
         // the post that a later, stricter one needs.
         if (auto i = x.shares.find(all, [&](const eng::SharePost& p) { return shareMatches(p, w); })) {
             x.shares.used.insert(*i);
             return;
         }
         throw DriverError("no such share post (posts not yet matched: " +
                           x.shares.list(all, [](const eng::SharePost& p) { return describe(p); }) + ")");
     }},
    {"expect no-share", "expect no-share [\"TEXT\"]", "no share post (with that text) beyond those matched",
     2, 3,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().share->posts;
         // Without a text, one unmatched post of whatever content fails the line.
         if (x.shares.find(all, [&](const eng::SharePost& p) { return w.size() == 2 || p.text == w[2]; }))
             throw DriverError("a share post was made: " +
                               x.shares.list(all, [](const eng::SharePost& p) { return describe(p); }));
     }},
    {"expect opened", "expect opened URL", "the address was opened (and not yet matched)", 3, 3,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().app->opened;
         if (auto i = x.opened.find(all, [&](const std::string& u) { return u == w[2]; })) {
             x.opened.used.insert(*i);
             return;
         }
         throw DriverError("the address " + w[2] + " was not opened (opened and not yet matched: " +
                           x.opened.list(all, [](const std::string& u) { return u; }) + ")");
     }},
    {"expect no-opened", "expect no-opened [URL]", "no address (or not this one) opened beyond those matched",
     2, 3,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().app->opened;
         // Without an address, one unmatched opening is enough to fail.
         if (x.opened.find(all, [&](const std::string& u) { return w.size() == 2 || u == w[2]; }))
             throw DriverError("an address was opened: " +
                               x.opened.list(all, [](const std::string& u) { return u; }));
     }},
    {"expect event", "expect event NAME [KEY=VALUE ...]",
     "an analytics event with those values not yet matched", 3, 99,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().analytics->events;
         using Event = headless::RecordingAnalytics::Event;
         // The whole line goes to eventMatches, which reads the name from the third word and the
         // values from the fourth on.
         if (auto i = x.events.find(all, [&](const Event& e) { return eventMatches(e, w); })) {
             x.events.used.insert(*i);
             return;
         }
         throw DriverError("no such event (events not yet matched: " + x.events.list(all, [](const Event& e) {
             return describe(e);
         }) + ")");
     }},
    {"expect no-event", "expect no-event NAME", "no analytics event NAME beyond those matched", 3, 3,
     [](Run& x, const Words& w) {
         auto& all = x.s.recorders().analytics->events;
         using Event = headless::RecordingAnalytics::Event;
         if (x.events.find(all, [&](const Event& e) { return e.name == w[2]; }))
             throw DriverError("the event " + w[2] + " was sent (events not yet matched: " +
                               x.events.list(all, [](const Event& e) { return describe(e); }) + ")");
     }},
    {"expect banner", "expect banner shown|hidden", "the banner advert's state", 3, 3,
     [](Run& x, const Words& w) {
         // Other words are refused, because the comparison below would treat a misspelt "shown" as
         // "hidden".
         if (w[2] != "shown" && w[2] != "hidden") throw DriverError("usage: expect banner shown|hidden");
         bool shown = x.s.recorders().banner->visible();
         if (shown != (w[2] == "shown"))
             throw DriverError(std::string("the banner is ") + (shown ? "shown" : "hidden") + ", expected " +
                               w[2]);
     }},
    {"expect quit", "expect quit", "the game asked to quit", 2, 2,
     [](Run& x, const Words&) {
         if (!x.s.recorders().app->quitRequested()) throw DriverError("the game did not ask to quit");
     }},
    {"expect no-quit", "expect no-quit", "the game has not asked to quit", 2, 2,
     [](Run& x, const Words&) {
         if (x.s.recorders().app->quitRequested()) throw DriverError("the game asked to quit");
     }},

    // Output.
    {"screenshot", "screenshot FILE.png", "render the screen headless into a PNG", 2, 2,
     [](Run& x, const Words& w) {
         x.s.screenshot(w[1]);
         // Printed after the call, so a screenshot that throws leaves no such line in the output.
         x.out << "screenshot " << w[1] << "\n";
     }},
    {"dump tree", "dump tree [PATH]", "print the nodes (of PATH) with their state", 2, 3,
     [](Run& x, const Words& w) { x.out << x.s.dumpTree(w.size() == 3 ? w[2] : ""); }},
    {"dump prefs", "dump prefs", "print every stored value", 2, 2,
     [](Run& x, const Words&) { x.out << x.s.dumpPrefs(); }},
    {"dump db", "dump db TABLE", "print a table of the record database", 3, 3,
     [](Run& x, const Words& w) { x.out << x.s.dumpDb(w[2]); }},
    {"dump services", "dump services", "print notifications, shares, addresses, events, banner, quit, music",
     2, 2, [](Run& x, const Words&) { x.out << dumpServices(x); }},
};

// Returns the table entry for a line, or null if no built-in fits. Needs at least one word.
const Command* findCommand(const Words& w) {
    // Names of two words are tried first: "expect sound" is found here, while "tap PATH" falls
    // through to the single names. Comparing lengths first avoids building the joined string for
    // most entries.
    if (w.size() >= 2)
        for (const Command& c : kCommands)
            if (c.name.size() == w[0].size() + 1 + w[1].size() && c.name == w[0] + " " + w[1]) return &c;
    for (const Command& c : kCommands)
        if (c.name == w[0]) return &c;
    return nullptr;
}

// Usage of every command that starts with `word` ("expect", "dump").
std::string usagesOf(const std::string& word) {
    std::string u;
    // The text before the first space is the command word; for a name without a space, find gives
    // npos and substr returns the whole name.
    for (const Command& c : kCommands)
        if (c.name.substr(0, c.name.find(' ')) == word) u += (u.empty() ? "" : " | ") + std::string(c.usage);
    return u;
}

// Decides what goes into the count of expectations in the closing line; a wait counts because it
// fails when its condition does not come true.
bool countsAsExpectation(const std::string& word) {
    return word == "expect" || word == "wait-for";
}

} // namespace

// Builds the help from the same table that runs the commands, so the two stay in step; the
// additions from the options follow the built-ins.
std::string commandHelp(const Options& options) {
    std::ostringstream o;
    o << "A script holds one command per line; '#' starts a comment, arguments with spaces go in\n"
         "double quotes. Paths are node paths from a scene's root, optionally prefixed with the\n"
         "scene (BattleScene:Canvas/Headder/Coin/CoinText). A failed command stops the run with the\n"
         "script's line and exit status 1.\n\nScript commands:\n";
    auto line = [&](std::string_view usage, std::string_view help) {
        o << "  " << usage << "\n      " << help << "\n";
    };
    for (const Command& c : kCommands)
        line(c.usage, c.help);
    for (auto& [name, e] : options.commands)
        line(e.usage, e.help);
    for (auto& [name, e] : options.expectations)
        line(e.usage, e.help);
    return o.str();
}

// Runs the lines in order and stops at the first failure. The message goes to err with script name
// and line, the exit code into the result; output of the commands and the closing summary go to
// out.
RunResult runScript(Session& s, const std::vector<ScriptLine>& lines, const std::string& name,
                    std::ostream& out, std::ostream& err) {
    RunResult r;
    // Starts with empty views, so matches made by an earlier script in the same session are not
    // carried over.
    Run run{s, out, {}, {}, {}, {}};
    for (const ScriptLine& l : lines) {
        const Words& w = l.words;
        try {
            // Counted before the line runs, so a failing line is included in the result.
            ++r.commands;
            if (countsAsExpectation(w[0])) ++r.expectations;
            // Built-ins come first: an addition from the options with the same name would not be
            // reached.
            if (const Command* c = findCommand(w)) {
                // Checked before the call, because the commands index into the words without
                // looking at the size.
                if (w.size() < c->minWords || w.size() > c->maxWords)
                    throw DriverError("usage: " + std::string(c->usage));
                c->run(run, w);
            } else if (auto ext = s.options().commands.find(w[0]); ext != s.options().commands.end()) {
                // For commands from the options no word count is checked here; they receive the
                // words as written.
                ext->second.run(s, w, out);
            } else if (w[0] == "expect" && w.size() >= 2 && s.options().expectations.count(w[1])) {
                s.options().expectations.at(w[1]).run(s, w, out);
            } else if (w[0] == "expect" || w[0] == "wait-for" || w[0] == "dump") {
                // The first word is known but the second is not, so the message lists the forms
                // that exist for it.
                std::string usage = usagesOf(w[0]);
                if (w[0] == "expect")
                    for (auto& [word, e] : s.options().expectations)
                        usage += " | " + e.usage;
                // Comes before the next message, which reads the second word.
                if (w.size() < 2) throw DriverError("usage: " + usage);
                throw DriverError("unknown " + (w[0] == "expect" ? std::string("expectation") : w[0]) +
                                  " \"" + w[1] + "\" (" + usage + ")");
            } else {
                throw DriverError("unknown command \"" + w[0] + "\" (zarvok run --help lists them)");
            }
        } catch (const eng::FrameError& e) {
            // The first handler that fits is taken, so the two specific kinds stand before the one
            // for std::exception. This one can name the scene and component in which the game
            // failed.
            err << name << ":" << l.number << ": the game failed in scene " << e.scene << ", " << e.component
                << ": " << e.what() << "\n";
            r.exitCode = 1;
            return r;
        } catch (const eng::SaveRefused& e) {
            err << name << ":" << l.number << ": " << e.what() << "\n";
            // Has its own exit code, so a caller can tell a refused save from a failed script.
            r.exitCode = eng::SaveRefused::kExitCode;
            return r;
        } catch (const std::exception& e) {
            err << name << ":" << l.number << ": " << e.what() << "\n";
            r.exitCode = 1;
            return r;
        }
    }
    // Reached only when no line failed, so the counts are those of commands that passed.
    out << name << ": " << r.commands << " commands, " << r.expectations << " expectations passed";
    // The frame count is read from the game, so it is left out if none is running, as after a
    // final kill.
    if (s.running()) out << ", " << s.game().frameCount() << " frames";
    out << "\n";
    return r;
}

} // namespace driver
