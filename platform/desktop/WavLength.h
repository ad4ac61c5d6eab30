// Length of a sound file's samples (WAV or Ogg Vorbis). For WAV, read from its RIFF chunks (the "fmt " byte
// rate and the "data" size). Shared by the windowed audio and the headless recorder so both agree on clip
// lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace desktop {

// What a WAV file's RIFF chunks say: the "fmt " chunk's fields (the last one before the samples)
// and where the "data" chunk's samples are.
struct WavLayout {
    bool hasFormat = false; // a "fmt " chunk of at least 16 bytes came before the samples
    int format = 0;         // 1: integer PCM
    int channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    int bits = 0;
    bool hasData = false;
    std::size_t dataOffset = 0;    // where the samples start in the file
    std::uint32_t dataSize = 0;    // the samples' size as the chunk declares it
    std::size_t dataAvailable = 0; // how much of that the file holds
};

// The layout of a RIFF WAVE file, read up to its "data" chunk; nothing when the bytes are no
// RIFF WAVE file. Damaged chunk sizes end the walk instead of wrapping around.
std::optional<WavLayout> readWavLayout(const std::vector<unsigned char>& bytes);

// Seconds of samples; 0 when the bytes are not a WAV file or have no usable "fmt " and "data"
// chunks.
double wavLength(const std::vector<unsigned char>& bytes);

// Seconds of an Ogg Vorbis stream: the last page's granule position (the sample count) over the
// identification header's rate; 0 when the bytes are no Ogg Vorbis stream.
double oggVorbisLength(const std::vector<unsigned char>& bytes);

// A WAV file's or an Ogg Vorbis stream's length; 0 for anything else.
double soundLength(const std::vector<unsigned char>& bytes);

} // namespace desktop
