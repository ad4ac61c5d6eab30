#include "tools/assetgen/Audio.h"
namespace zk::art {
Pcm renderSound(const SoundRecipe&) {
    Pcm p;
    p.samples.assign(22050, 0.0f);
    return p;
}
} // namespace zk::art
