// Length of a WAV file's samples, read from its RIFF chunks (the "fmt " byte rate and the "data"
// size). Shared by the windowed audio and the headless recorder so both agree on clip lengths.
#pragma once

#include <vector>

namespace desktop {

// Seconds of samples; 0 when the bytes are not a WAV file or have no usable "fmt " and "data"
// chunks. Damaged chunk sizes end the walk instead of wrapping around.
double wavLength(const std::vector<unsigned char>& bytes);

} // namespace desktop
