/*
 * Works out how long a clip plays from its headers, without decoding any audio. soundLength tries
 * the bytes as WAV through wavLength, which divides what readWavLayout finds, and turns to
 * oggVorbisLength when that gives 0. The functions only read the buffer and keep nothing between
 * calls.
 */
#include "platform/desktop/WavLength.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace desktop {

std::optional<WavLayout> readWavLayout(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    auto le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    auto le16 = [&](size_t o) { return int(b[o] | b[o + 1] << 8); };
    WavLayout w;
    for (size_t o = 12; o + 8 <= b.size();) {
        uint32_t len = le32(o + 4);
        size_t body = o + 8, avail = b.size() - body;
        // A "fmt " chunk that is too short or cut off is passed over like an unknown one, so the
        // field reads below stay inside the buffer.
        if (std::memcmp(b.data() + o, "fmt ", 4) == 0 && len >= 16 && avail >= 16) {
            w.hasFormat = true;
            w.format = le16(body);
            w.channels = le16(body + 2);
            w.rate = le32(body + 4);
            w.byteRate = le32(body + 8);
            w.bits = le16(body + 14);
        } else if (std::memcmp(b.data() + o, "data", 4) == 0) {
            w.hasData = true;
            w.dataOffset = body;
            w.dataSize = len;
            w.dataAvailable = std::min<size_t>(len, avail);
            break;
        }
        // Chunks are padded to an even size: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
        o = body + static_cast<size_t>(len) + (len & 1);
    }
    return w;
}

double wavLength(const std::vector<unsigned char>& b) {
    auto w = readWavLayout(b);
    // The declared size counts, even if the file is cut short: 176400 bytes at 88200 a second give
    // 2.
    return w && w->hasData && w->byteRate ? double(w->dataSize) / w->byteRate : 0;
}

double oggVorbisLength(const std::vector<unsigned char>& b) {
    // First page: a 27-byte header, the segment table, then the identification packet
    // "\x01vorbis", version (4 bytes), channels (1), rate (4).
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) return 0;
    // Byte 26 is the number of one-byte table entries; with one entry the packet starts at 28 and
    // its rate at 40.
    size_t body = 27 + size_t(b[26]);
    if (body + 16 > b.size() || b[body] != 1 || std::memcmp(b.data() + body + 1, "vorbis", 6) != 0) return 0;
    const unsigned char* r = b.data() + body + 12;
    uint32_t rate = uint32_t(r[0]) | uint32_t(r[1]) << 8 | uint32_t(r[2]) << 16 | uint32_t(r[3]) << 24;
    if (rate == 0) return 0;
    // The last page's header holds the granule position of the stream's last sample.
    for (size_t o = b.size() - 27 + 1; o-- > 0;) {
        // Scanning backwards makes the first match the last page; the version byte must be 0,
        // which rejects some chance matches.
        if (std::memcmp(b.data() + o, "OggS", 4) != 0 || b[o + 4] != 0) continue;
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | b[o + 6 + size_t(i)];
        if (granule == ~uint64_t(0)) continue; // a page that ends no packet
        return double(granule) / rate;
    }
    return 0;
}

double soundLength(const std::vector<unsigned char>& b) {
    double w = wavLength(b);
    return w > 0 ? w : oggVorbisLength(b);
}

} // namespace desktop
