// Clip lengths read from WAV headers: the windowed audio and the headless recorder both use this,
// so a sortie's music and effects time the same with and without a sound card.
#include "platform/desktop/WavLength.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void chunk(Bytes& b, const std::string& id, uint32_t declaredSize, const Bytes& body) {
    b.insert(b.end(), id.begin(), id.end());
    put32(b, declaredSize);
    b.insert(b.end(), body.begin(), body.end());
}

Bytes fmtBody(uint32_t byteRate) {
    Bytes f;
    for (unsigned char c : {1, 0, 1, 0}) // PCM, mono
        f.push_back(c);
    put32(f, byteRate); // sample rate (8-bit mono: the same as the byte rate)
    put32(f, byteRate);
    for (unsigned char c : {1, 0, 8, 0}) // block align, bits per sample
        f.push_back(c);
    return f;
}

Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes b{'R', 'I', 'F', 'F'};
    put32(b, 0);
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    for (auto& c : chunks)
        b.insert(b.end(), c.begin(), c.end());
    return b;
}

Bytes make(const std::string& id, uint32_t size, const Bytes& body = {}) {
    Bytes c;
    chunk(c, id, size, body);
    return c;
}

} // namespace

TEST(WavLength, ReadsTheDataSizeOverTheByteRateAndRefusesWhatIsNoWav) {
    struct Case {
        const char* what;
        Bytes bytes;
        double seconds;
    } cases[] = {
        {"two seconds", riff({make("fmt ", 16, fmtBody(8000)), make("data", 16000)}), 2.0},
        {"an odd-sized chunk before the format is passed over with its pad byte",
         riff({make("LIST", 3, {'a', 'b', 'c', 0}), make("fmt ", 16, fmtBody(4000)), make("data", 1000)}),
         0.25},
        {"data before any format", riff({make("data", 16000), make("fmt ", 16, fmtBody(8000))}), 0},
        {"no data chunk", riff({make("fmt ", 16, fmtBody(8000))}), 0},
        {"not RIFF", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0},
        {"too short", Bytes{'R', 'I', 'F', 'F'}, 0},
        // A damaged size that would wrap a 32-bit offset back to the same chunk must end the walk.
        {"chunk size 0xFFFFFFF8", riff({make("fmt ", 16, fmtBody(8000)), make("JUNK", 0xFFFFFFF8u)}), 0},
        {"chunk size 0xFFFFFFF7", riff({make("fmt ", 16, fmtBody(8000)), make("JUNK", 0xFFFFFFF7u)}), 0},
    };
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(desktop::wavLength(c.bytes), c.seconds) << c.what;
}
