// The shipped form of a rendered sound: loudness-normalised, then Ogg Vorbis for music and a
// 16-bit WAV for effects (targets and ceiling: tools/assetcheck/Loudness.h).
#pragma once

#include "tools/assetcheck/Loudness.h"
#include "tools/assetgen/Audio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk::art {

struct ShippedSound {
    std::vector<uint8_t> bytes;
    assetcheck::Loudness loudness; // measured on the decoded file, as check-data measures it
};

// Gain to the name's target loudness, a look-ahead limiter where the peaks would pass the
// ceiling, then encoding; the encoded file is decoded and measured again, and the level is
// corrected once more when the codec moved it. Throws std::runtime_error for a silent sound.
ShippedSound shipSound(const std::string& name, Pcm pcm);

// Ogg Vorbis (quality -0.1 … 1) with a fixed stream serial, so equal samples give equal bytes.
// The last page's granule position is the exact sample count: loop points in seconds stay exact.
std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int rate, int channels, float quality,
                               int serial);

// Lowers the gain smoothly (3 ms look-ahead, 80 ms release) wherever |sample| would pass `ceiling`.
void limitPeaks(std::vector<float>& samples, int channels, int rate, float ceiling);

} // namespace zk::art
