#include "driver/Script.h"

#include "engine/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace driver {

std::vector<std::string> splitWords(const std::string& line, int lineNumber) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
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

double number(const std::string& s, const char* what);

// What a built-in command's number may be. Beyond these a line would stall the run for hours or
// overflow the clock's tick arithmetic; longer idle time is what clock jumps are for.
struct NumberRange {
    const char* what;
    double min, max;
    bool whole;
    const char* hint;
};
constexpr NumberRange kFrameCount{"a number of frames", 0, 1e9, true, ""};
constexpr NumberRange kWaitSeconds{"seconds", 0, 3600, false,
                                   " (for longer, move the clock with clock +SECONDS)"};
constexpr NumberRange kClockSeconds{"seconds", -3.15e9, 3.15e9, false, " (about a century either way)"};

double number(const std::string& s, const NumberRange& range) {
    double v = number(s, range.what);
    if (range.whole && v != std::floor(v))
        throw DriverError(std::string("expected ") + range.what + " (a whole number), got \"" + s + "\"");
    if (v < range.min || v > range.max) {
        std::ostringstream m;
        m << std::fixed << std::setprecision(0) << "\"" << s << "\" is out of range: " << range.what
          << " from " << range.min << " to " << range.max << range.hint;
        throw DriverError(m.str());
    }
    return v;
}

// The numbers of the built-in commands, checked before anything runs.
void checkNumbers(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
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

std::vector<ScriptLine> parseScript(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        auto words = splitWords(line, n);
        if (words.empty()) continue;
        try {
            checkNumbers(words);
        } catch (const DriverError& e) {
            throw DriverError(std::to_string(n) + ": " + e.what());
        }
        lines.push_back({n, std::move(words)});
    }
    return lines;
}

namespace {

double number(const std::string& s, const char* what) {
    double v = 0;
    std::string t = s;
    if (!t.empty() && t[0] == '+') t = t.substr(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        throw DriverError(std::string("expected ") + what + ", got \"" + s + "\"");
    return v;
}

void need(const ScriptLine& l, size_t min, size_t max, const char* usage) {
    if (l.words.size() < min || l.words.size() > max) throw DriverError(std::string("usage: ") + usage);
}

std::string stripTags(const std::string& s) {
    return eng::stripRichText(s);
}

} // namespace

RunResult runScript(Session& s, const std::vector<ScriptLine>& lines, const std::string& name,
                    std::ostream& out, std::ostream& err) {
    RunResult r;
    size_t soundMark = 0;
    for (const ScriptLine& l : lines) {
        const std::string& cmd = l.words[0];
        try {
            ++r.commands;
            if (cmd == "launch") {
                need(l, 1, 1, "launch");
                s.launch();
                soundMark = s.recorders().audio->sounds.size();
            } else if (cmd == "kill") {
                need(l, 1, 1, "kill");
                s.kill();
            } else if (cmd == "frames") {
                need(l, 2, 2, "frames N");
                s.frames(static_cast<int>(number(l.words[1], kFrameCount)));
            } else if (cmd == "wait") {
                need(l, 2, 2, "wait SECONDS");
                s.wait(number(l.words[1], kWaitSeconds));
            } else if (cmd == "clock") {
                need(l, 2, 2, "clock +SECONDS | clock -SECONDS");
                const std::string& a = l.words[1];
                if (a.empty() || (a[0] != '+' && a[0] != '-'))
                    throw DriverError("usage: clock +SECONDS | clock -SECONDS");
                s.clockJump(number(a, kClockSeconds));
            } else if (cmd == "tap") {
                need(l, 2, 2, "tap PATH");
                s.tap(l.words[1]);
            } else if (cmd == "tap-label") {
                need(l, 2, 2, "tap-label \"TEXT\"");
                s.tapLabel(l.words[1]);
            } else if (cmd == "back") {
                need(l, 1, 1, "back");
                s.back();
            } else if (cmd == "wait-for") {
                // wait-for scene NAME [SECONDS] | wait-for active PATH [SECONDS] | wait-for visible-text "T"
                // [SECONDS]
                need(l, 3, 4, "wait-for scene|active|visible-text ARG [SECONDS]");
                double max = l.words.size() == 4 ? number(l.words[3], kWaitSeconds) : 30;
                const std::string& what = l.words[1];
                const std::string& arg = l.words[2];
                std::function<bool()> cond;
                if (what == "scene")
                    cond = [&] { return s.sceneLoaded(arg); };
                else if (what == "active")
                    cond = [&] {
                        auto* n = s.find(arg);
                        return n && n->activeInHierarchy();
                    };
                else if (what == "visible-text")
                    cond = [&] { return s.visibleText(arg); };
                else
                    throw DriverError("wait-for: unknown condition \"" + what + "\"");
                ++r.expectations;
                if (!s.advanceUntil(cond, max))
                    throw DriverError("wait-for " + what + " " + arg + ": not within " +
                                      (l.words.size() == 4 ? l.words[3] : std::string("30")) + " s");
            } else if (cmd == "expect") {
                // Each expectation checks its own words; those the app adds may take more.
                if (l.words.size() < 2)
                    throw DriverError("usage: expect scene|active|inactive|text|visible-text|pref|sound ...");
                ++r.expectations;
                const std::string& what = l.words[1];
                if (what == "scene") {
                    need(l, 3, 3, "expect scene NAME");
                    if (!s.sceneLoaded(l.words[2])) {
                        std::string loaded;
                        for (auto* sc : s.game().scenes().scenes())
                            loaded += " " + sc->name();
                        throw DriverError("scene " + l.words[2] + " is not loaded (loaded:" + loaded + ")");
                    }
                } else if (what == "active" || what == "inactive") {
                    need(l, 3, 3, "expect active|inactive PATH");
                    eng::Node* n = s.find(l.words[2]);
                    if (!n) throw DriverError("no node " + l.words[2]);
                    bool want = what == "active";
                    if (n->activeInHierarchy() != want)
                        throw DriverError("node " + l.words[2] + " is " + (want ? "inactive" : "active"));
                } else if (what == "text") {
                    need(l, 4, 4, "expect text PATH \"TEXT\"");
                    std::string got = s.text(l.words[2]);
                    std::string want = stripTags(l.words[3]);
                    if (got != want)
                        throw DriverError("text of " + l.words[2] + " is \"" + got + "\", expected \"" +
                                          want + "\"");
                } else if (what == "visible-text") {
                    need(l, 3, 3, "expect visible-text \"TEXT\"");
                    if (!s.visibleText(stripTags(l.words[2])))
                        throw DriverError("no visible text contains \"" + l.words[2] + "\"");
                } else if (what == "pref") {
                    need(l, 4, 4, "expect pref KEY VALUE");
                    auto v = s.readPref(l.words[2]);
                    std::string got = v ? *v : "missing";
                    if (got != l.words[3])
                        throw DriverError("pref " + l.words[2] + " is " + (v ? "\"" + *v + "\"" : "missing") +
                                          ", expected " + l.words[3]);
                } else if (what == "sound") {
                    need(l, 3, 3, "expect sound ID");
                    auto& sounds = s.recorders().audio->sounds;
                    if (soundMark > sounds.size()) soundMark = 0;
                    auto begin = sounds.begin() + static_cast<long>(soundMark);
                    if (std::find(begin, sounds.end(), l.words[2]) == sounds.end()) {
                        std::string played;
                        for (auto it = begin; it != sounds.end(); ++it)
                            played += " " + *it;
                        throw DriverError("sound " + l.words[2] +
                                          " was not played (played since the last check:" +
                                          (played.empty() ? " nothing" : played) + ")");
                    }
                    soundMark = sounds.size();
                } else if (auto ext = s.options().expectations.find(what);
                           ext != s.options().expectations.end()) {
                    ext->second(s, l.words, out);
                } else {
                    throw DriverError("unknown expectation \"" + what + "\"");
                }
            } else if (cmd == "set") {
                need(l, 4, 4, "set pref KEY VALUE");
                if (l.words[1] != "pref") throw DriverError("usage: set pref KEY VALUE");
                s.writePref(l.words[2], l.words[3]);
            } else if (cmd == "screenshot") {
                need(l, 2, 2, "screenshot FILE.png");
                s.screenshot(l.words[1]);
                out << "screenshot " << l.words[1] << "\n";
            } else if (cmd == "dump") {
                need(l, 2, 3, "dump tree [PATH] | dump prefs | dump db TABLE");
                const std::string& what = l.words[1];
                if (what == "tree")
                    out << s.dumpTree(l.words.size() == 3 ? l.words[2] : "");
                else if (what == "prefs")
                    out << s.dumpPrefs();
                else if (what == "db") {
                    need(l, 3, 3, "dump db TABLE");
                    out << s.dumpDb(l.words[2]);
                } else
                    throw DriverError("usage: dump tree [PATH] | dump prefs | dump db TABLE");
            } else if (auto ext = s.options().commands.find(cmd); ext != s.options().commands.end()) {
                ext->second(s, l.words, out);
            } else {
                throw DriverError("unknown command \"" + cmd + "\"");
            }
        } catch (const eng::FrameError& e) {
            err << name << ":" << l.number << ": the game failed in scene " << e.scene << ", " << e.component
                << ": " << e.what() << "\n";
            r.exitCode = 1;
            return r;
        } catch (const std::exception& e) {
            err << name << ":" << l.number << ": " << e.what() << "\n";
            r.exitCode = 1;
            return r;
        }
    }
    out << name << ": " << r.commands << " commands, " << r.expectations << " expectations passed";
    if (s.running()) out << ", " << s.game().frameCount() << " frames";
    out << "\n";
    return r;
}

} // namespace driver
