/*
 * Scrolls a backdrop of three layers, each made of two images that move left by a fixed step on
 * every update until isStop is set. A new scenery type is looked up as three picture names, which
 * setImage puts on the image pairs.
 */
#include "battle/BattleScenery.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "shell/Backdrop.h"

void BattleScenery::start() {
    findImages();
}

void BattleScenery::findImages() {
    frontStrip = &require("Front");
    groundStrip = &require("Ground");
    backStrip = &require("Back");
    frontA = &require("Front/FrontA");
    frontB = &require("Front/FrontB");
    groundA = &require("Ground/GroundA");
    groundB = &require("Ground/GroundB");
    backA = &require("Back/BackA");
    backB = &require("Back/BackB");
}

void BattleScenery::changeScenery(int type) {
    // A type without layers leaves the present pictures in place.
    if (auto layers = shell::backdropLayers(type)) setImage(layers->front, layers->ground, layers->back);
}

void BattleScenery::setImage(const std::string& front, const std::string& ground, const std::string& back) {
    // The battle screen may pick the scenery before start() has run here.
    findImages();
    bool bundle = AssetLoader::readAssetBundleAssetBundle(game(), "bgasset") != nullptr;
    shell::showBackdropLayer(*frontA, *frontB, front, 1, bundle);
    shell::showBackdropLayer(*groundA, *groundB, ground, 2, bundle);
    shell::showBackdropLayer(*backA, *backB, back, 3, bundle);
}

void BattleScenery::setMove(eng::Node& rect, float speed) {
    eng::Vec3 p = rect.localPosition();
    p.x -= speed;
    // At speed 0.3, an x of -1241.8 would pass -1242 on the next step, so it jumps to 1242 now.
    if (p.x - speed <= -kLoopWidth) p.x = kLoopWidth;
    rect.setLocalPosition(p);
}

void BattleScenery::update(float) {
    if (isStop || !frontA) return;
    setMove(*frontA, frontSpeed);
    setMove(*frontB, frontSpeed);
    setMove(*groundA, groundSpeed);
    setMove(*groundB, groundSpeed);
    setMove(*backA, backSpeed);
    setMove(*backB, backSpeed);
}
