// Length of a sound file's samples (WAV or Ogg Vorbis). For WAV, read from its RIFF chunks (the "fmt " byte
// rate and the "data" size). Shared by the windowed audio and the headless recorder so both agree on clip
// lengths.
#pragma once

#include <vector>

namespace desktop {

// Seconds of samples; 0 when the bytes are not a WAV file or have no usable "fmt " and "data"
// chunks. Damaged chunk sizes end the walk instead of wrapping around.
double wavLength(const std::vector<unsigned char>& bytes);

// Seconds of an Ogg Vorbis stream: the last page's granule position (the sample count) over the
// identification header's rate; 0 when the bytes are no Ogg Vorbis stream.
double oggVorbisLength(const std::vector<unsigned char>& bytes);

// A WAV file's or an Ogg Vorbis stream's length; 0 for anything else.
double soundLength(const std::vector<unsigned char>& bytes);

} // namespace desktop
