// Sound synthesis.
//
// Index: note names and voices; effects (`sound`: layers of tones and note runs); music (`music`:
// a small composer with chords, melody, bass and drums). Music is rendered into a circular
// buffer for the looping part, so a voice that rings past the loop's end sounds again at its
// start: jumping from the end point back to the loop point (or looping the whole file) joins
// without a click, and the audio after the end point is exactly what follows the loop point.
#include "tools/assetgen/Audio.h"

#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zk::art {

namespace {

constexpr double kTau = 6.283185307179586;

[[noreturn]] void fail(const SourceLine& at, const std::string& msg) {
    throw RecipeError(at.where() + ": " + msg);
}

double num(const std::map<std::string, std::string>& m, const std::string& k, double def,
           const SourceLine& at) {
    auto it = m.find(k);
    if (it == m.end()) return def;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    if (it->second.empty() || *end) fail(at, k + "= should be a number, found '" + it->second + "'");
    return v;
}
std::string str(const std::map<std::string, std::string>& m, const std::string& k, const std::string& def) {
    auto it = m.find(k);
    return it == m.end() ? def : it->second;
}

// "C4", "F#5", "Bb3" -> MIDI number; plain numbers are taken as Hz by the callers.
int noteNumber(const std::string& n, const SourceLine& at) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (n.empty() || n[0] < 'A' || n[0] > 'G') fail(at, "bad note '" + n + "'");
    int v = base[n[0] - 'A'];
    size_t i = 1;
    if (i < n.size() && n[i] == '#')
        v++, i++;
    else if (i < n.size() && n[i] == 'b')
        v--, i++;
    if (i >= n.size()) fail(at, "note '" + n + "' needs an octave");
    int oct = std::atoi(n.c_str() + i);
    return 12 * (oct + 1) + v;
}
double midiHz(double m) {
    return 440.0 * std::pow(2.0, (m - 69) / 12.0);
}
double freqOf(const std::string& s, const SourceLine& at) {
    if (!s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.'))
        return std::atof(s.c_str());
    return midiHz(noteNumber(s, at));
}

enum class Wave { Sine, Square, Saw, Tri, Noise, Bell };
Wave waveOf(const std::string& w, const SourceLine& at) {
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "tri") return Wave::Tri;
    if (w == "noise") return Wave::Noise;
    if (w == "bell") return Wave::Bell;
    fail(at, "unknown wave '" + w + "' (sine, square, saw, tri, noise, bell)");
}

// One voice: a pitch glide, an attack / exponential decay envelope, optional vibrato and a
// one-pole low-pass. Rendered additively into `out` starting at sample `start`, wrapping at
// `wrap` samples when wrap > 0.
struct Voice {
    Wave wave = Wave::Square;
    double f0 = 440, f1 = 440;
    double dur = 0.2; // seconds until the release starts
    double attack = 0.005, release = 0.08;
    double decay = 0; // exponential decay rate per second during the note (0 = none)
    double vol = 0.3;
    double duty = 0.5;
    double vibrato = 0, vibRate = 6;
    double lowpass = 0; // cut-off in Hz, 0 = none
    double lowpassEnd = 0;
    uint64_t seed = 1;
};

void render(const Voice& v, std::vector<float>& out, double startSec, int rate, size_t wrap) {
    size_t total = size_t((v.dur + v.release) * rate) + 1;
    long start = long(std::lround(startSec * rate));
    double phase = 0, lp = 0, lastNoise = 0;
    Rng rng(v.seed);
    // Per-sample factors, so that the loop needs no pow() or exp().
    size_t glideN = size_t(std::max(1.0, v.dur * rate));
    double glide = v.f1 == v.f0 ? 1.0 : std::pow(v.f1 / v.f0, 1.0 / glideN);
    double decayK = v.decay > 0 ? std::exp(-v.decay / rate) : 1.0;
    double cut = v.lowpass, cutK = v.lowpassEnd > 0 ? std::pow(v.lowpassEnd / v.lowpass, 1.0 / glideN) : 1.0;
    double f = v.f0, decayEnv = 1;
    double vibPhase = 0, lpA = 0;
    size_t attackN = size_t(v.attack * rate), durN = size_t(v.dur * rate),
           relN = std::max<size_t>(1, size_t(v.release * rate));
    for (size_t i = 0; i < total; ++i) {
        double fi = f;
        if (v.vibrato > 0 && i > size_t(0.08 * rate)) {
            vibPhase += v.vibRate / rate;
            fi *= 1 + v.vibrato * std::sin(kTau * vibPhase);
        }
        if (i < glideN) f *= glide;
        phase += fi / rate;
        phase -= std::floor(phase);
        double s;
        switch (v.wave) {
        case Wave::Sine:
            s = std::sin(kTau * phase);
            break;
        case Wave::Square:
            s = phase < v.duty ? 0.8 : -0.8;
            break;
        case Wave::Saw:
            s = 2 * phase - 1;
            break;
        case Wave::Tri:
            s = 4 * std::fabs(phase - 0.5) - 1;
            break;
        case Wave::Bell: {
            double t = double(i) / rate;
            s = std::sin(kTau * phase + 1.6 * std::exp(-t * 5) * std::sin(kTau * phase * 3.5));
            break;
        }
        default: {
            // Noise whose "pitch" is the rate at which new random values are taken.
            if (phase < fi / rate) lastNoise = rng.uniform(-1, 1);
            s = lastNoise;
        }
        }
        double env = i < attackN ? double(i) / attackN : 1.0;
        if (v.decay > 0 && i >= attackN) {
            env *= decayEnv;
            decayEnv *= decayK;
        }
        if (i > durN) env *= std::max(0.0, 1 - double(i - durN) / relN);
        if (v.lowpass > 0) {
            if (i % 32 == 0) lpA = 1 - std::exp(-kTau * cut / rate);
            double a = lpA;
            if (i < glideN && cutK != 1.0) cut *= cutK;
            lp += a * (s - lp);
            s = lp;
        }
        long idx = start + long(i);
        if (wrap > 0) {
            idx %= long(wrap);
            if (idx < 0) idx += long(wrap);
        } else if (idx < 0 || size_t(idx) >= out.size()) {
            continue;
        }
        out[size_t(idx)] += float(s * env * v.vol);
    }
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    if (m < 1e-6f) return;
    float g = peak / m;
    for (float& v : s)
        v *= g;
}

// ---- effects ----------------------------------------------------------------------------

Voice voiceFrom(const Words& w, const std::map<std::string, std::string>& p) {
    Voice v;
    const SourceLine& at = w.src;
    v.wave = waveOf(str(p, "wave", "square"), at);
    v.f0 = freqOf(str(p, "f", "440"), at);
    v.f1 = p.count("to") ? freqOf(p.at("to"), at) : v.f0;
    v.dur = num(p, "dur", 0.1, at);
    v.attack = num(p, "a", 0.004, at);
    v.release = num(p, "r", 0.05, at);
    v.decay = num(p, "decay", 0, at);
    v.vol = num(p, "vol", 0.4, at);
    v.duty = num(p, "duty", 0.5, at);
    v.vibrato = num(p, "vib", 0, at);
    v.lowpass = num(p, "lp", 0, at);
    v.lowpassEnd = num(p, "lpto", 0, at);
    v.seed = uint64_t(num(p, "seed", 7, at));
    if (v.f0 <= 0 || v.f1 <= 0) fail(at, "frequencies must be above 0");
    return v;
}

Pcm renderEffect(const SoundRecipe& r) {
    Pcm pcm;
    pcm.rate = int(num(r.params, "rate", 22050, r.src));
    double len = num(r.params, "len", 0.5, r.src);
    if (len <= 0 || len > 20) fail(r.src, "len= must be between 0 and 20 seconds");
    pcm.samples.assign(size_t(len * pcm.rate), 0.0f);
    for (auto& w : r.body) {
        std::string kind = w.word(0);
        double at = num(w.named, "at", 0, w.src);
        if (kind == "tone") {
            render(voiceFrom(w, w.named), pcm.samples, at, pcm.rate, 0);
        } else if (kind == "notes") {
            // A run of notes: seq=C6,E6,G6 step=0.06 (seconds between starts).
            std::stringstream seq(str(w.named, "seq", ""));
            std::string n;
            double step = num(w.named, "step", 0.08, w.src);
            int i = 0;
            while (std::getline(seq, n, ',')) {
                auto p = w.named;
                p["f"] = n;
                p.erase("to");
                if (n != "-") render(voiceFrom(w, p), pcm.samples, at + i * step, pcm.rate, 0);
                ++i;
            }
        } else {
            fail(w.src, "unknown layer '" + kind + "' (tone, notes)");
        }
    }
    // Fade the last few milliseconds so that nothing clicks at the end.
    size_t fade = std::min(pcm.samples.size(), size_t(pcm.rate * 0.01));
    for (size_t i = 0; i < fade; ++i)
        pcm.samples[pcm.samples.size() - 1 - i] *= float(i) / fade;
    normalise(pcm.samples, float(num(r.params, "gain", 0.8, r.src)));
    return pcm;
}

// ---- music ------------------------------------------------------------------------------

struct Style {
    Wave lead = Wave::Square, harmony = Wave::Tri, bass = Wave::Tri;
    double leadDuty = 0.25;
    bool drums = true;
    int bassPattern = 0;   // 0 half notes, 1 eighths, 2 walking quarters
    int drumPattern = 0;   // 0 pop, 1 driving, 2 gentle, 3 march
    bool arpeggio = false; // harmony as arpeggio instead of held chords
    double density = 0.6;  // how busy the melody is
    double leadVol = 0.22, harmVol = 0.09, bassVol = 0.2, drumVol = 0.5;
};

Style styleNamed(const std::string& s, const SourceLine& at) {
    Style st;
    if (s == "cheerful") {
        st.bassPattern = 2, st.drumPattern = 0, st.arpeggio = true, st.density = 0.65;
    } else if (s == "battle") {
        st.lead = Wave::Saw, st.bass = Wave::Square, st.bassPattern = 1, st.drumPattern = 1,
        st.density = 0.75;
        st.leadVol = 0.16, st.bassVol = 0.14;
    } else if (s == "boss") {
        st.lead = Wave::Saw, st.harmony = Wave::Saw, st.bass = Wave::Square, st.bassPattern = 1,
        st.drumPattern = 1, st.density = 0.8, st.leadVol = 0.16, st.bassVol = 0.15, st.harmVol = 0.06;
    } else if (s == "calm") {
        st.lead = Wave::Tri, st.harmony = Wave::Sine, st.drumPattern = 2, st.arpeggio = true,
        st.density = 0.4;
        st.drumVol = 0.25;
    } else if (s == "shop") {
        st.lead = Wave::Bell, st.bassPattern = 2, st.drumPattern = 2, st.arpeggio = true, st.density = 0.55;
        st.leadVol = 0.2;
    } else if (s == "story") {
        st.lead = Wave::Tri, st.harmony = Wave::Sine, st.drumPattern = 2, st.density = 0.45, st.drumVol = 0.3;
    } else if (s == "fanfare") {
        st.lead = Wave::Saw, st.drumPattern = 3, st.density = 0.7, st.leadVol = 0.18;
    } else if (s == "sad") {
        st.lead = Wave::Tri, st.harmony = Wave::Sine, st.drums = false, st.density = 0.35;
    } else if (s == "sleepy") {
        st.lead = Wave::Bell, st.harmony = Wave::Sine, st.drumPattern = 2, st.arpeggio = true,
        st.density = 0.3, st.drumVol = 0.18, st.leadVol = 0.16;
    } else {
        fail(at, "unknown style '" + s + "'");
    }
    return st;
}

struct Song {
    int rate = 22050;
    double bar = 2; // seconds per bar (4 beats)
    int root = 60;  // MIDI number of the key's tonic
    bool minor = false;
    std::vector<int> chords; // scale degrees 1..7, one per bar
    Style st;
    uint64_t seed = 1;
};

int scaleNote(const Song& s, int degree) {
    // degree 0 = tonic; negative and large degrees move through octaves.
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11}, minor[7] = {0, 2, 3, 5, 7, 8, 10};
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return s.root + oct * 12 + (s.minor ? minor[d] : major[d]);
}

std::vector<int> chordTones(const Song& s, int chordDegree) {
    int d = chordDegree - 1;
    return {scaleNote(s, d), scaleNote(s, d + 2), scaleNote(s, d + 4)};
}

// Sends the voices of bars [firstBar, lastBar) starting at time `origin` into `out`.
// `intro` makes a lighter arrangement (no lead until the last bar, no full drums).
void renderBars(const Song& s, int firstBar, int lastBar, double origin, std::vector<float>& out, size_t wrap,
                bool intro) {
    const double beat = s.bar / 4;
    Rng motifRng(s.seed * 31 + 7);
    // Two rhythm motifs of eight eighth-note slots, reused phrase by phrase (A A B A).
    std::vector<std::vector<int>> motifs(2, std::vector<int>(8));
    for (auto& m : motifs)
        for (int i = 0; i < 8; ++i)
            m[i] = (i == 0 || motifRng.chance(float(s.st.density))) ? 1 : 0;
    for (int bar = firstBar; bar < lastBar; ++bar) {
        double t0 = origin + (bar - firstBar) * s.bar;
        int chord =
            s.chords[size_t(((bar % int(s.chords.size())) + int(s.chords.size())) % int(s.chords.size()))];
        auto tones = chordTones(s, chord);
        Rng rng(s.seed * 1000003 + uint64_t(bar + 100000) * 7919);
        // Harmony.
        if (s.st.arpeggio) {
            for (int i = 0; i < 8; ++i) {
                Voice v;
                v.wave = s.st.harmony;
                v.f0 = v.f1 = midiHz(tones[size_t(i % 3)] + (i % 4 == 3 ? 12 : 0));
                v.dur = beat * 0.4, v.release = beat * 0.4, v.vol = s.st.harmVol, v.decay = 3;
                v.lowpass = 3000;
                render(v, out, t0 + i * beat / 2, s.rate, wrap);
            }
        } else {
            for (int n : tones) {
                Voice v;
                v.wave = s.st.harmony;
                v.f0 = v.f1 = midiHz(n);
                v.dur = s.bar * 0.92, v.attack = 0.05, v.release = 0.12, v.vol = s.st.harmVol * 0.8;
                v.lowpass = 1800;
                render(v, out, t0, s.rate, wrap);
            }
        }
        // Bass.
        int bassRoot = tones[0] - 24;
        int steps = s.st.bassPattern == 1 ? 8 : s.st.bassPattern == 2 ? 4 : 2;
        for (int i = 0; i < steps; ++i) {
            Voice v;
            v.wave = s.st.bass;
            int n = bassRoot;
            if (s.st.bassPattern == 2) n = i == 2 ? tones[2] - 24 : i == 3 ? tones[1] - 24 : bassRoot;
            if (s.st.bassPattern == 1 && i % 2 == 1) n += 12;
            v.f0 = v.f1 = midiHz(n);
            double len = s.bar / steps;
            v.dur = len * 0.7, v.release = len * 0.2, v.vol = s.st.bassVol, v.duty = 0.5, v.lowpass = 900;
            render(v, out, t0 + i * len, s.rate, wrap);
        }
        // Drums.
        if (s.st.drums && !(intro && bar < lastBar - 1)) {
            auto kick = [&](double t) {
                Voice v;
                v.wave = Wave::Sine, v.f0 = 150, v.f1 = 45, v.dur = 0.12, v.release = 0.05,
                v.vol = s.st.drumVol;
                render(v, out, t, s.rate, wrap);
            };
            auto snare = [&](double t) {
                Voice v;
                v.wave = Wave::Noise, v.f0 = v.f1 = 9000, v.dur = 0.05, v.release = 0.08,
                v.vol = s.st.drumVol * 0.55;
                v.decay = 20, v.lowpass = 6000, v.seed = uint64_t(t * 1000) + 3;
                render(v, out, t, s.rate, wrap);
                Voice b;
                b.wave = Wave::Tri, b.f0 = 220, b.f1 = 160, b.dur = 0.05, b.release = 0.04,
                b.vol = s.st.drumVol * 0.3;
                render(b, out, t, s.rate, wrap);
            };
            auto hat = [&](double t, double vol) {
                Voice v;
                v.wave = Wave::Noise, v.f0 = v.f1 = 11000, v.dur = 0.01, v.release = 0.03,
                v.vol = s.st.drumVol * vol;
                v.seed = uint64_t(t * 1000) + 11;
                render(v, out, t, s.rate, wrap);
            };
            bool fill = (bar % 8 == 7) || (intro && bar == lastBar - 1);
            switch (s.st.drumPattern) {
            case 1: // driving
                for (int i = 0; i < 4; ++i)
                    kick(t0 + i * beat);
                snare(t0 + beat), snare(t0 + 3 * beat);
                for (int i = 0; i < 8; ++i)
                    hat(t0 + i * beat / 2, i % 2 ? 0.16 : 0.24);
                if (fill)
                    for (int i = 0; i < 4; ++i)
                        snare(t0 + 3 * beat + i * beat / 4);
                break;
            case 2: // gentle
                kick(t0);
                if (bar % 2 == 1) kick(t0 + 2.5 * beat);
                for (int i = 0; i < 4; ++i)
                    hat(t0 + i * beat + beat / 2, 0.12);
                break;
            case 3: // march
                kick(t0), kick(t0 + 2 * beat);
                snare(t0 + beat), snare(t0 + 3 * beat), snare(t0 + 3.5 * beat);
                break;
            default: // pop
                kick(t0), kick(t0 + 2 * beat), kick(t0 + 2.5 * beat);
                snare(t0 + beat), snare(t0 + 3 * beat);
                for (int i = 0; i < 8; ++i)
                    hat(t0 + i * beat / 2, 0.15);
                if (fill) snare(t0 + 3.5 * beat), snare(t0 + 3.75 * beat);
            }
        }
        // Melody: phrase of four bars, motif A A B A; pitches prefer chord tones on the beat.
        if (intro && bar < lastBar - 1) continue;
        const auto& motif = motifs[size_t((bar % 4 == 2) ? 1 : 0)];
        int prev = scaleNote(s, 7 + 2);
        for (int i = 0; i < 8; ++i) {
            if (!motif[size_t(i)]) continue;
            int n;
            if (i % 2 == 0) {
                // Nearest chord tone an octave up, with a random pick between the two nearest.
                std::vector<int> cand;
                for (int t : tones)
                    for (int o : {12, 24})
                        cand.push_back(t + o);
                std::sort(cand.begin(), cand.end(),
                          [&](int a, int b) { return std::abs(a - prev) < std::abs(b - prev); });
                n = cand[size_t(rng.range(0, 1))];
            } else {
                int step = rng.range(-2, 2);
                n = prev + (step == 0 ? 2 : step * (step > 0 ? 2 : 1));
            }
            n = std::clamp(n, s.root + 7, s.root + 26);
            prev = n;
            int len = 1;
            while (i + len < 8 && !motif[size_t(i + len)] && len < 3)
                ++len;
            Voice v;
            v.wave = s.st.lead;
            v.f0 = v.f1 = midiHz(n);
            v.dur = beat / 2 * len * 0.85, v.release = 0.06, v.vol = s.st.leadVol, v.duty = s.st.leadDuty;
            v.vibrato = 0.004, v.decay = s.st.lead == Wave::Bell ? 4 : 0.6;
            v.lowpass = s.st.lead == Wave::Saw ? 3200 : 0;
            render(v, out, t0 + i * beat / 2, s.rate, wrap);
        }
    }
}

// A light echo that also wraps, so it keeps the loop seamless.
void echo(std::vector<float>& s, int rate, double delay, float gain, bool wrap) {
    size_t d = size_t(delay * rate);
    if (d == 0 || d >= s.size()) return;
    std::vector<float> dry = s;
    const float g[4] = {0, gain, gain * gain, gain * gain * gain};
    const long n = long(s.size());
    for (long i = 0; i < n; ++i) {
        for (int tap = 1; tap <= 3; ++tap) {
            long j = i - long(d) * tap;
            if (j < 0) {
                if (!wrap) break;
                j = ((j % n) + n) % n;
            }
            s[size_t(i)] += dry[size_t(j)] * g[tap];
        }
    }
}

Pcm renderMusic(const SoundRecipe& r) {
    Song s;
    const SourceLine& at = r.src;
    s.rate = int(num(r.params, "rate", 22050, at));
    s.st = styleNamed(str(r.params, "style", "cheerful"), at);
    s.root = noteNumber(str(r.params, "key", "C4"), at);
    s.minor = str(r.params, "mode", "major") == "minor";
    s.seed = uint64_t(num(r.params, "seed", 1, at));
    {
        std::stringstream ss(str(r.params, "chords", "1,5,6,4"));
        std::string c;
        while (std::getline(ss, c, ',')) {
            int d = std::atoi(c.c_str());
            if (d < 1 || d > 7) fail(at, "chords= takes scale degrees 1-7");
            s.chords.push_back(d);
        }
    }
    double bpm = num(r.params, "bpm", 120, at);
    bool once = num(r.params, "once", 0, at) != 0;
    double loopAt = num(r.params, "loop", 0, at);
    double endAt = num(r.params, "end", 0, at);
    double length = num(r.params, "length", 0, at);
    double tail = num(r.params, "tail", 2, at);
    Pcm pcm;
    pcm.rate = s.rate;
    if (once) {
        // A jingle: whole bars at the given tempo, then a ringing final chord.
        int bars = std::max(1, int(num(r.params, "bars", 2, at)));
        s.bar = 240.0 / bpm;
        double total = bars * s.bar + tail;
        pcm.samples.assign(size_t(total * s.rate), 0.0f);
        renderBars(s, 0, bars, 0, pcm.samples, 0, false);
        for (int n : chordTones(s, 1)) {
            Voice v;
            v.wave = s.st.lead, v.f0 = v.f1 = midiHz(n + 12), v.dur = tail * 0.5, v.release = tail * 0.45,
            v.vol = s.st.leadVol * 0.7, v.decay = 1.2, v.lowpass = 4000;
            render(v, pcm.samples, bars * s.bar, s.rate, 0);
        }
        echo(pcm.samples, s.rate, s.bar / 8 * 3, 0.25f, false);
    } else {
        if (endAt <= 0) {
            if (length <= 0) fail(at, "music needs end= (with loop=) or length=, or once=1");
            loopAt = 0;
            endAt = length;
            tail = 0;
        }
        if (loopAt < 0 || loopAt >= endAt) fail(at, "loop= must lie before end=");
        double loopLen = endAt - loopAt;
        // Whole bars must fill the loop exactly: keep the bar count nearest to the wanted tempo.
        // Phrases are four bars long, so keep the count a multiple of four when the loop allows it.
        double wanted = loopLen / (240.0 / bpm);
        int bars = wanted >= 6 ? 4 * std::max(1, int(std::lround(wanted / 4)))
                               : std::max(1, int(std::lround(wanted)));
        s.bar = loopLen / bars;
        // Sample positions of the loop and end points as the player computes them from seconds.
        size_t loopSamples = size_t(std::llround(endAt * s.rate) - std::llround(loopAt * s.rate));
        std::vector<float> loop(loopSamples, 0.0f);
        renderBars(s, 0, bars, 0, loop, loopSamples, false);
        echo(loop, s.rate, s.bar / 8 * 3, 0.22f, true);
        size_t introSamples = size_t(std::llround(loopAt * s.rate));
        size_t totalSamples = introSamples + size_t(std::llround((loopLen + tail) * s.rate));
        pcm.samples.assign(totalSamples, 0.0f);
        if (introSamples > 0) {
            // The intro's bars end exactly at the loop point; the first one may be cut at 0.
            int introBars = int(std::ceil(loopAt / s.bar - 1e-9));
            std::vector<float> intro(size_t(introBars * s.bar * s.rate) + 1, 0.0f);
            renderBars(s, -introBars, 0, 0, intro, 0, true);
            size_t offset = intro.size() - 1 - introSamples;
            for (size_t i = 0; i < introSamples; ++i) {
                float fadeIn = std::min(1.0f, float(i) / (0.02f * s.rate));
                float fadeOut = std::min(1.0f, float(introSamples - i) / (0.03f * s.rate));
                pcm.samples[i] = intro[offset + i] * fadeIn * fadeOut;
            }
        }
        for (size_t i = introSamples; i < totalSamples; ++i)
            pcm.samples[i] = loop[(i - introSamples) % loopSamples];
    }
    normalise(pcm.samples, float(num(r.params, "gain", 0.75, at)));
    return pcm;
}

} // namespace

Pcm renderSound(const SoundRecipe& recipe) {
    return recipe.music ? renderMusic(recipe) : renderEffect(recipe);
}

} // namespace zk::art
