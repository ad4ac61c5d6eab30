#include "battle/BattleScenery.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"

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

std::optional<BattleScenery::LayerCodes> BattleScenery::codesOf(int type) {
    switch (type) {
    case GreenfieldNoon:
        return LayerCodes{"001", "001", "001"};
    case GreenfieldSunset:
        return LayerCodes{"001", "001", "002"};
    case GreenfieldSnow:
        return LayerCodes{"002", "003", "003"};
    case TownNoon:
        return LayerCodes{"001", "001", "004"};
    case TownSunset:
        return LayerCodes{"001", "001", "005"};
    case TownSnow:
        return LayerCodes{"002", "003", "006"};
    case SeaNoon:
        return LayerCodes{"000", "002", "001"};
    case CaveNoon:
        return LayerCodes{"000", "002", "007"};
    case GreenfieldNight:
        return LayerCodes{"011", "011", "011"};
    case TownNight:
        return LayerCodes{"011", "011", "012"};
    default:
        return std::nullopt;
    }
}

void BattleScenery::changeScenery(int type) {
    if (auto codes = codesOf(type)) setImage(codes->front, codes->ground, codes->back);
}

void BattleScenery::setImage(const std::string& front, const std::string& ground, const std::string& back) {
    findImages();
    bool bundle = AssetLoader::readAssetBundleAssetBundle(game(), "bgasset") != nullptr;
    setLayer(frontA, frontB, front, "_1", bundle);
    setLayer(groundA, groundB, ground, "_2", bundle);
    setLayer(backA, backB, back, "_3", bundle);
}

void BattleScenery::setLayer(eng::Node* a, eng::Node* b, const std::string& code, const char* suffix,
                             bool bundle) {
    if (code == "000") {
        a->setActive(false);
        b->setActive(false);
        return;
    }
    a->setActive(true);
    b->setActive(true);
    if (!bundle) return; // without the archive the scene's own pictures stay
    std::string key = "@bgasset/bg_" + code + suffix;
    for (eng::Node* n : {a, b})
        if (auto* img = n->get<eng::Image>()) img->setSprite(key);
}

void BattleScenery::setMove(eng::Node& rect, float speed) {
    eng::Vec3 p = rect.localPosition();
    p.x -= speed;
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
