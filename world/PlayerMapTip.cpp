/*
 * Fills the marker's texts and picture from the values given to SetPlayerMapTip and hands a tap to
 * onOpen. The widgets are looked up once in awake, so that has to run before the first
 * SetPlayerMapTip.
 */
#include "world/PlayerMapTip.h"

#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

void PlayerMapTip::awake() {
    NumberText = &eng::textOf(require("NumberText"));
    TitleText = &eng::textOf(require("Plate/TitleText"));
    AllStar = &eng::textOf(require("Plate/AllStar"));
    GetStar = &eng::textOf(require("Plate/GetStar"));
    MapTipImage = require("MapTipImage").get<eng::Image>();
    if (!MapTipImage)
        throw std::runtime_error("PlayerMapTip: " + node().path() + "/MapTipImage has no image");
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void PlayerMapTip::start() {
    // The pin bobs gently over the selected area.
    if (eng::Node* pin = find("Pin")) {
        // The bob starts from the pin's place at this moment and rises 18 units: a pin at y 40
        // moves between 40 and 58.
        eng::Vec3 p = pin->localPosition();
        eng::tween::localMoveTo(*pin, {p.x, p.y + 18, p.z}, 0.6f)
            ->setEase(eng::Ease::InOutSine)
            .setLoops(-1, eng::LoopType::Yoyo);
    }
}

void PlayerMapTip::SetPlayerMapTip(int _number, const std::string& _title, const std::string& picture,
                                   int allStar, int getStar) {
    Number = _number;
    Title = _title;
    MapTipImage->setSprite(picture);
    NumberText->setText(std::to_string(Number));
    TitleText->setText(Title);
    AllStar->setText(std::to_string(allStar));
    GetStar->setText(std::to_string(getStar));
}

void PlayerMapTip::onClick() {
    // No number is passed on; GetSelectNum gives the area shown.
    if (onOpen) onOpen();
}
