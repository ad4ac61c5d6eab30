// Sound synthesis for the effects and the music tracks of the recipes.
#pragma once

#include "tools/assetgen/Recipe.h"

#include <vector>

namespace zk::art {

struct Pcm {
    std::vector<float> samples; // interleaved, [-1, 1]
    int rate = 22050;
    int channels = 1;
    double seconds() const { return rate ? double(samples.size()) / channels / rate : 0; }
};

// Renders one `sound` (a short effect built from layers) or `music` (a composed track with an
// optional intro and a loop section whose end joins its start seamlessly).
Pcm renderSound(const SoundRecipe& recipe);

} // namespace zk::art
