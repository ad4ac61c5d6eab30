/*
 * Scrolls three layers of paired pictures to the left and swaps their sprites to suit a stage.
 * awake looks up the six nodes that the other methods dereference, so it has to run first.
 * Neighbours in images_ form one layer, which is why setImage takes 2 * layer and update takes i /
 * 2.
 */
#include "sortie/StandbyScenery.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "shell/Backdrop.h"

void StandbyScenery::awake() {
    const char* paths[] = {"Front/FrontA",   "Front/FrontB", "Ground/GroundA",
                           "Ground/GroundB", "Back/BackA",   "Back/BackB"};
    for (size_t i = 0; i < images_.size(); ++i)
        images_[i] = &require(paths[i]);
}

void StandbyScenery::changeScenery(int bg) {
    if (auto layers = shell::backdropLayers(bg)) setImage(layers->front, layers->ground, layers->back);
}

void StandbyScenery::setImage(const std::string& front, const std::string& ground, const std::string& back) {
    bool bundle = AssetLoader::readAssetBundleAssetBundle(game(), "bgasset") != nullptr;
    const std::string* codes[] = {&front, &ground, &back};
    for (int layer = 0; layer < 3; ++layer)
        shell::showBackdropLayer(*images_[layer * 2], *images_[layer * 2 + 1], *codes[layer], layer + 1,
                                 bundle);
}

void StandbyScenery::update(float dt) {
    if (isStop) return;
    // Turns seconds into 60ths, so the pace doesn't depend on the frame rate: a dt of 1/30 s gives
    // 2 frames, and a speed of 0.3 moves 0.6 pixels.
    float frames = dt * 60.0f;
    const float speeds[] = {frontSpeed, groundSpeed, backSpeed};
    for (size_t i = 0; i < images_.size(); ++i)
        setMove(*images_[i], speeds[i / 2] * frames);
}

void StandbyScenery::setMove(eng::Node& rect, float speed) {
    eng::Vec3 p = rect.localPosition();
    // With speed 0.3, a picture at -1241.5 moves to -1241.8; one more step would pass -1242, so it
    // goes to 1242.2, still 1242 from its twin at 0.2.
    p.x -= speed;
    // The copy that left the screen on the left comes back behind its twin.
    if (p.x - speed <= -kWidth) p.x += 2 * kWidth;
    rect.setLocalPosition(p);
}
