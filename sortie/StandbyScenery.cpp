#include "sortie/StandbyScenery.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"

void StandbyScenery::awake() {
    const char* paths[] = {"Front/FrontA",   "Front/FrontB", "Ground/GroundA",
                           "Ground/GroundB", "Back/BackA",   "Back/BackB"};
    for (size_t i = 0; i < images_.size(); ++i)
        images_[i] = &require(paths[i]);
}

const StandbyScenery::Layers* StandbyScenery::layersOf(int bg) {
    static const Layers table[] = {
        {"001", "001", "001"}, {"001", "001", "002"}, {"002", "003", "003"}, {"001", "001", "004"},
        {"001", "001", "005"}, {"002", "003", "006"}, {"000", "002", "001"}, {"000", "002", "007"},
        {"011", "011", "011"}, {"011", "011", "012"},
    };
    return bg >= 1 && bg <= 10 ? &table[bg - 1] : nullptr;
}

void StandbyScenery::changeScenery(int bg) {
    if (const Layers* l = layersOf(bg)) setImage(l->front, l->ground, l->back);
}

void StandbyScenery::setImage(const std::string& front, const std::string& ground, const std::string& back) {
    bool bundle = AssetLoader::readAssetBundleAssetBundle(game(), "bgasset") != nullptr;
    const std::string* codes[] = {&front, &ground, &back};
    for (int layer = 0; layer < 3; ++layer) {
        eng::Node* a = images_[layer * 2];
        eng::Node* b = images_[layer * 2 + 1];
        const std::string& code = *codes[layer];
        if (code == "000") {
            a->setActive(false);
            b->setActive(false);
            continue;
        }
        a->setActive(true);
        b->setActive(true);
        if (!bundle) continue;
        std::string sprite = "@bgasset/bg_" + code + "_" + std::to_string(layer + 1);
        for (eng::Node* n : {a, b})
            if (auto* img = n->get<eng::Image>()) img->setSprite(sprite);
    }
}

void StandbyScenery::update(float dt) {
    if (isStop) return;
    float frames = dt * 60.0f;
    const float speeds[] = {frontSpeed, groundSpeed, backSpeed};
    for (size_t i = 0; i < images_.size(); ++i)
        setMove(*images_[i], speeds[i / 2] * frames);
}

void StandbyScenery::setMove(eng::Node& rect, float speed) {
    eng::Vec3 p = rect.localPosition();
    p.x -= speed;
    // The copy that left the screen on the left comes back behind its twin.
    if (p.x - speed <= -kWidth) p.x += 2 * kWidth;
    rect.setLocalPosition(p);
}
