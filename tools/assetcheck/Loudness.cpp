/*
 * Turns the bytes of a WAV or Ogg Vorbis sound into interleaved float samples, measures them with
 * libebur128 and judges the result against the target and format its name calls for.
 * measureSoundArchive walks the rows of an sqlar database, unpacks each entry and hands it to
 * judgeSound, which runs decodeSound and then measureLoudness. The decoding and measuring steps
 * report failure by throwing, and judgeSound turns that into the problem text of the one sound, so
 * a bad entry does not stop the rest.
 */
#include "tools/assetcheck/Loudness.h"

#include "platform/desktop/WavLength.h"

#include <ebur128.h>
#include <sqlite3.h>
#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zk::assetcheck {

namespace {

bool startsWith(const std::string& s, const char* p) {
    // A string shorter than the prefix compares unequal, so "b" does not match "b_".
    return s.compare(0, std::strlen(p), p) == 0;
}

uint16_t le16(const uint8_t* p) {
    // Built byte by byte, so the host's byte order does not matter: 0x34, 0x12 gives 0x1234.
    return uint16_t(p[0] | p[1] << 8);
}

DecodedSound decodeWav(const std::vector<uint8_t>& b) {
    auto w = desktop::readWavLayout(b);
    if (!w || !w->hasData) throw std::runtime_error("WAV file without data");
    if (w->format != 1 || w->bits != 16 || w->channels < 1 || int(w->rate) < 1)
        throw std::runtime_error("not a 16-bit PCM WAV file");
    DecodedSound d;
    d.format = "wav";
    d.channels = w->channels;
    d.rate = int(w->rate);
    // Counts samples over all channels, not frames; an odd last byte is dropped, so 7 bytes give 3
    // samples.
    size_t n = w->dataAvailable / 2;
    d.samples.resize(n);
    // The int16_t cast restores the sign: 0xFFFF becomes -1, not 65535. Dividing by 32768 maps
    // -32768 to exactly -1.0 and keeps 32767 just below 1.0.
    for (size_t i = 0; i < n; ++i)
        d.samples[i] = float(int16_t(le16(b.data() + w->dataOffset + 2 * i))) / 32768.0f;
    return d;
}

// Read position over borrowed bytes, which must outlive it. `at` stays within 0..size, so the
// subtraction in readMemory cannot wrap.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

size_t readMemory(void* ptr, size_t size, size_t n, void* src) {
    auto* f = static_cast<MemoryFile*>(src);
    size_t want = size * n, left = f->bytes->size() - f->at;
    size_t got = std::min(want, left);
    std::memcpy(ptr, f->bytes->data() + f->at, got);
    f->at += got;
    // Like fread, returns whole items rather than bytes, and 0 at the end of the data.
    return size ? got / size : 0;
}

int seekMemory(void* src, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(f->at)
                                            : ogg_int64_t(f->bytes->size());
    ogg_int64_t to = base + offset;
    // A position equal to the size is allowed, because vorbisfile seeks to the end to learn the
    // length. A refused seek leaves the position unchanged.
    if (to < 0 || to > ogg_int64_t(f->bytes->size())) return -1;
    f->at = size_t(to);
    return 0;
}

long tellMemory(void* src) {
    return long(static_cast<MemoryFile*>(src)->at);
}

DecodedSound decodeOgg(const std::vector<uint8_t>& b) {
    DecodedSound d;
    d.format = "ogg";
    MemoryFile file{&b, 0};
    OggVorbis_File vf;
    // No close callback: the bytes belong to the caller.
    ov_callbacks cb{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, cb) != 0)
        throw std::runtime_error("not an Ogg Vorbis stream");
    // Set up only after a successful open; from here ov_clear runs on the throw below as well as
    // on return.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&vf, ov_clear);
    vorbis_info* info = ov_info(&vf, -1);
    d.channels = info->channels;
    d.rate = int(info->rate);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) throw std::runtime_error("damaged Ogg Vorbis stream");
        // n counts frames, and pcm holds one array per channel; this interleaves them, so stereo
        // comes out as L0 R0 L1 R1.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < d.channels; ++c)
                d.samples.push_back(pcm[c][i]);
    }
    return d;
}

std::vector<uint8_t> entryBytes(sqlite3_stmt* st) {
    sqlite3_int64 sz = sqlite3_column_int64(st, 1);
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st, 2));
    int n = sqlite3_column_bytes(st, 2);
    // sqlar keeps an entry uncompressed when deflating would not shrink it; equal original and
    // stored sizes mark that case.
    if (sz == n) return std::vector<uint8_t>(blob, blob + n);
    std::vector<uint8_t> out(size_t(std::max<sqlite3_int64>(sz, 0)));
    uLongf len = uLongf(out.size());
    if (uncompress(out.data(), &len, blob, uLong(n)) != Z_OK || len != out.size())
        throw std::runtime_error("damaged archive entry");
    return out;
}

std::string fixed(double v) {
    if (!std::isfinite(v)) return "-inf";
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

} // namespace

bool isMusicName(const std::string& name) {
    return startsWith(name, "b_") || startsWith(name, "battle_") || startsWith(name, "boss_");
}

double loudnessTarget(const std::string& name) {
    return isMusicName(name) ? kMusicTargetLufs : kEffectTargetLufs;
}

Loudness measureLoudness(const std::vector<float>& samples, int channels, int rate) {
    if (channels < 1 || rate < 1) throw std::runtime_error("loudness: no channels or no rate");
    // ebur128_destroy takes the address of the pointer, hence the small lambda as deleter.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
        ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!st) throw std::runtime_error("loudness: libebur128 refused the format");
    // An incomplete last frame is left out: 7 stereo samples make 3 frames.
    size_t frames = samples.size() / size_t(channels);
    if (frames && ebur128_add_frames_float(st.get(), samples.data(), frames) != EBUR128_SUCCESS)
        throw std::runtime_error("loudness: libebur128 refused the samples");
    Loudness l;
    if (ebur128_loudness_global(st.get(), &l.integrated) != EBUR128_SUCCESS) l.integrated = -HUGE_VAL;
    // The loudest channel decides. A linear peak of 0.5 becomes about -6.0 dBTP; zero is kept away
    // from the logarithm.
    double peak = 0;
    for (int c = 0; c < channels; ++c) {
        double p = 0;
        if (ebur128_true_peak(st.get(), unsigned(c), &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    l.truePeak = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
    return l;
}

DecodedSound decodeSound(const std::vector<uint8_t>& bytes) {
    // Bytes 4 to 7 hold the RIFF size and are skipped. The length tests come first so that memcmp
    // stays inside the buffer.
    if (bytes.size() >= 12 && !std::memcmp(bytes.data(), "RIFF", 4) &&
        !std::memcmp(bytes.data() + 8, "WAVE", 4))
        return decodeWav(bytes);
    if (bytes.size() >= 4 && !std::memcmp(bytes.data(), "OggS", 4)) return decodeOgg(bytes);
    throw std::runtime_error("neither WAV nor Ogg Vorbis");
}

SoundLevel judgeSound(const std::string& name, const std::vector<uint8_t>& bytes) {
    SoundLevel s;
    s.name = name;
    s.target = loudnessTarget(s.name);
    // Fields are filled as the steps succeed, so a sound that fails to decode keeps an empty
    // format and zero readings beside its problem.
    try {
        DecodedSound d = decodeSound(bytes);
        s.format = d.format;
        s.seconds = d.seconds();
        s.loudness = measureLoudness(d.samples, d.channels, d.rate);
        std::string want = isMusicName(s.name) ? "ogg" : "wav";
        // The first failed check gives the verdict: format, then loudness, then peak. An effect at
        // -19.2 LUFS is 1.2 LU from -18 and fails; one at exactly -19.0 passes.
        if (s.format != want)
            s.problem =
                (want == "ogg" ? "music must be Ogg Vorbis, not " : "an effect must be WAV, not ") + s.format;
        else if (!std::isfinite(s.loudness.integrated) ||
                 std::fabs(s.loudness.integrated - s.target) > kLoudnessToleranceLu)
            s.problem = "integrated loudness " + fixed(s.loudness.integrated) + " LUFS, not within " +
                        fixed(kLoudnessToleranceLu) + " LU of " + fixed(s.target) + " LUFS";
        else if (s.loudness.truePeak > kTruePeakCeilingDbtp)
            s.problem = "true peak " + fixed(s.loudness.truePeak) + " dBTP, above " +
                        fixed(kTruePeakCeilingDbtp) + " dBTP";
    } catch (const std::exception& e) {
        s.problem = e.what();
    }
    return s;
}

std::vector<SoundLevel> measureSoundArchive(const std::filesystem::path& archive) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(archive.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(raw);
        throw std::runtime_error(archive.string() + ": cannot open the sound archive");
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    sqlite3_stmt* rawSt = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT name, sz, data FROM sqlar ORDER BY name", -1, &rawSt, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(archive.string() + ": not an sqlar archive");
    // Declared after db so that it is finalized first; sqlite3_close refuses a connection with
    // open statements.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(rawSt, sqlite3_finalize);
    std::vector<SoundLevel> out;
    while (sqlite3_step(rawSt) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(rawSt, 0));
        std::vector<uint8_t> bytes;
        try {
            bytes = entryBytes(rawSt);
        } catch (const std::exception& e) {
            // An entry that cannot be unpacked still gets its row, so the report lists it with the
            // reason.
            out.push_back(SoundLevel{name, "", 0, {}, loudnessTarget(name), e.what()});
            continue;
        }
        out.push_back(judgeSound(name, bytes));
    }
    return out;
}

void writeLoudnessReport(const std::vector<SoundLevel>& levels, std::ostream& out) {
    out << "# EBU R128 (libebur128): sound, format, seconds, integrated LUFS, true peak dBTP, target "
           "LUFS, verdict\n";
    for (auto& s : levels) {
        char line[256];
        std::snprintf(line, sizeof line, "%-10s %-3s %7.2f %6s %6s %6s  ", s.name.c_str(), s.format.c_str(),
                      s.seconds, fixed(s.loudness.integrated).c_str(), fixed(s.loudness.truePeak).c_str(),
                      fixed(s.target).c_str());
        // The verdict is streamed separately because its length is open, while the columns are cut
        // to fit `line`.
        out << line << (s.problem.empty() ? "ok" : s.problem) << "\n";
    }
}

} // namespace zk::assetcheck
