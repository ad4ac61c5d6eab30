#include "tools/assetgen/SoundFile.h"

#include "tools/assetgen/Output.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace zk::art {

namespace {

// Vorbis at this quality keeps the synthesised tracks clean at 22 kHz mono (about 45 kbit/s).
constexpr float kMusicQuality = 0.3f;

void scale(std::vector<float>& s, double gain) {
    for (float& v : s)
        v = float(v * gain);
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20);
}

int serialOf(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return int(h & 0x7fffffff);
}

void appendPage(std::vector<uint8_t>& out, const ogg_page& pg) {
    out.insert(out.end(), pg.header, pg.header + pg.header_len);
    out.insert(out.end(), pg.body, pg.body + pg.body_len);
}

} // namespace

void limitPeaks(std::vector<float>& s, int channels, int rate, float ceiling) {
    size_t frames = s.size() / size_t(channels);
    if (!frames) return;
    size_t look = std::max<size_t>(1, size_t(rate * 0.003));
    // Gain each frame needs on its own.
    std::vector<float> need(frames, 1.0f);
    for (size_t i = 0; i < frames; ++i) {
        float m = 0;
        for (int c = 0; c < channels; ++c)
            m = std::max(m, std::fabs(s[i * channels + c]));
        if (m > ceiling) need[i] = ceiling / m;
    }
    // Minimum over the next `look` frames (a sliding window), then a slow release.
    std::vector<float> held(frames);
    std::deque<size_t> window;
    for (size_t i = frames + look; i-- > 0;) {
        if (i < frames) {
            while (!window.empty() && need[window.back()] >= need[i])
                window.pop_back();
            window.push_back(i);
        }
        while (!window.empty() && window.front() >= i + look)
            window.pop_front();
        if (i < frames) held[i] = need[window.front()];
    }
    float release = float(1 - std::exp(-1.0 / (0.08 * rate)));
    float g = 1;
    for (size_t i = 0; i < frames; ++i) {
        g = std::min(held[i], g + (1 - g) * release);
        held[i] = g;
    }
    // A moving average over `look` frames smooths the steps; each frame's gain is an average of
    // minima that all cover it, so it never exceeds what that frame needs.
    double sum = 0;
    std::vector<float> gain(frames);
    for (size_t i = 0; i < frames; ++i) {
        sum += held[i];
        if (i >= look) sum -= held[i - look];
        gain[i] = float(sum / double(std::min(i + 1, look)));
        gain[i] = std::min(gain[i], need[i]);
    }
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] *= gain[i];
}

std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int rate, int channels, float quality,
                               int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis: the encoder refuses " + std::to_string(rate) + " Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::vector<uint8_t> out;
    ogg_packet h, hc, hb;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hb);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hb);
    ogg_page pg;
    while (ogg_stream_flush(&os, &pg))
        appendPage(out, pg);
    size_t frames = samples.size() / size_t(channels), at = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(4096, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = samples[(at + i) * channels + c];
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &pg)) {
                    appendPage(out, pg);
                    if (ogg_page_eos(&pg)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything is in; whatever is still queued goes out as the last pages.
            while (ogg_stream_flush(&os, &pg))
                appendPage(out, pg);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

ShippedSound shipSound(const std::string& name, Pcm pcm) {
    bool music = assetcheck::isMusicName(name);
    double target = assetcheck::loudnessTarget(name);
    if (!music) {
        size_t want = size_t(std::ceil(assetcheck::kEffectMinSeconds * pcm.rate)) * size_t(pcm.channels);
        if (pcm.samples.size() < want) pcm.samples.resize(want, 0.0f);
    }
    // Aim a little under the ceiling: the codec's ringing and the 16-bit rounding add a little.
    double margin = music ? 0.6 : 0.2;
    double aim = target;
    ShippedSound out;
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<float> s = pcm.samples;
        for (int step = 0; step < 16; ++step) {
            auto l = assetcheck::measureLoudness(s, pcm.channels, pcm.rate);
            if (!std::isfinite(l.integrated)) throw std::runtime_error("sound " + name + " is silent");
            scale(s, dbToGain(aim - l.integrated));
            l = assetcheck::measureLoudness(s, pcm.channels, pcm.rate);
            double ceiling = assetcheck::kTruePeakCeilingDbtp - margin;
            if (l.truePeak <= ceiling && std::fabs(l.integrated - aim) < 0.05) break;
            // True peaks lie a little above sample peaks: limit the samples somewhat lower.
            if (l.truePeak > ceiling)
                limitPeaks(s, pcm.channels, pcm.rate, float(dbToGain(ceiling - 0.5 * (step + 1))));
        }
        out.bytes = music ? encodeOgg(s, pcm.rate, pcm.channels, kMusicQuality, serialOf(name))
                          : encodeWav(s, pcm.rate, pcm.channels);
        auto d = assetcheck::decodeSound(out.bytes);
        out.loudness = assetcheck::measureLoudness(d.samples, d.channels, d.rate);
        double off = out.loudness.integrated - target;
        bool peakOk = out.loudness.truePeak <= assetcheck::kTruePeakCeilingDbtp - 0.05;
        if (peakOk && std::fabs(off) <= 0.3) return out;
        if (!peakOk) margin += out.loudness.truePeak - (assetcheck::kTruePeakCeilingDbtp - margin) + 0.2;
        // Aim where the codec's shift lands on the target, and limit again.
        aim -= off;
    }
    return out; // check-data reports what is still outside the target
}

} // namespace zk::art
