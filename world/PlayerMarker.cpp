#include "world/PlayerMarker.h"

#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

#include <algorithm>

void PlayerMarker::awake() {
    numberText = &eng::textOf(require("NumberText"));
    titleText = &eng::textOf(require("Plate/TitleText"));
    allStarLabel = &eng::textOf(require("Plate/AllStar"));
    wonStarLabel = &eng::textOf(require("Plate/GetStar"));
    plate_ = &require("Plate");
    plateHome_ = plate_->localPosition();
    areaImage = require("MapTipImage").get<eng::Image>();
    if (!areaImage) throw std::runtime_error("PlayerMapTip: " + node().path() + "/MapTipImage has no image");
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void PlayerMarker::start() {
    // The pin bobs gently over the selected area.
    if (eng::Node* pin = find("Pin")) bobPin(*pin);
}

void PlayerMarker::bobPin(eng::Node& pin) {
    if (pinBob_) pinBob_->kill();
    pinBob_ = eng::tween::bob(pin, kPinBob, 0.6f);
}

void PlayerMarker::setArea(int _number, const std::string& _title, const std::string& picture, int allStar,
                           int getStar) {
    areaNumber = _number;
    areaName = _title;
    areaImage->setSprite(picture);
    numberText->setText(std::to_string(areaNumber));
    titleText->setText(areaName);
    allStarLabel->setText(std::to_string(allStar));
    wonStarLabel->setText(std::to_string(getStar));
}

namespace {
struct Box {
    eng::Vec2 c, size;
    float weight = 1; // how much hiding it matters
};
// How much of `b` lies over the boxes `others`, by their weights.
float hidden(const Box& b, const std::vector<Box>& others) {
    float area = 0;
    for (const Box& o : others) {
        float w = std::min(b.c.x + b.size.x / 2, o.c.x + o.size.x / 2) -
                  std::max(b.c.x - b.size.x / 2, o.c.x - o.size.x / 2);
        float h = std::min(b.c.y + b.size.y / 2, o.c.y + o.size.y / 2) -
                  std::max(b.c.y - b.size.y / 2, o.c.y - o.size.y / 2);
        if (w > 0 && h > 0) area += w * h * o.weight;
    }
    return area;
}
} // namespace

void PlayerMarker::placePlate(const std::vector<eng::Vec2>& others, float mapHalfWidth) {
    eng::Vec3 self = node().localPosition();
    eng::Vec2 tile = areaImage->node().size(), plate = plate_->size();
    plate = {plate.x * plate_->localScale().x, plate.y * plate_->localScale().y};
    // The other tiles, and their numbers (at their top-left corners), which matter most.
    std::vector<Box> shown;
    eng::Vec3 number = numberText->node().localPosition();
    eng::Vec2 numberSize = numberText->node().size();
    for (const eng::Vec2& o : others) {
        eng::Vec2 c{o.x - self.x, o.y - self.y};
        shown.push_back({c, tile, 1});
        shown.push_back({{c.x + number.x, c.y + number.y}, numberSize, 4});
    }
    auto offMap = [&](const Box& b) {
        float out = std::max(0.0f, self.x + b.c.x + b.size.x / 2 - mapHalfWidth) +
                    std::max(0.0f, -mapHalfWidth - (self.x + b.c.x - b.size.x / 2));
        return out * b.size.y * 4;
    };
    // The pin stands over the tile, leans a little, or lies beside it pointing at it: whichever
    // hides least of the other tiles, standing upright unless that hides clearly more. Its bob
    // is counted in.
    float above = tile.y / 2;
    if (eng::Node* pin = find("Pin")) {
        if (pinHome_.z < 0) pinHome_ = {pin->localPosition().x, pin->localPosition().y, 0};
        eng::Vec2 ps = pin->size();
        float rise = pinHome_.y, lean = tile.x / 3, beside = tile.x / 2 + ps.y / 2 - 12;
        struct Stand {
            eng::Vec2 at;
            float rotation, dislike;
        };
        const Stand stands[] = {{{0, rise}, 0, 0},
                                {{-lean, rise}, 0, 400},
                                {{lean, rise}, 0, 400},
                                {{-beside, 0}, 90, 2500},
                                {{beside, 0}, -90, 2500}};
        const Stand* best = &stands[0];
        float least = -1;
        Box chosen;
        for (const Stand& st : stands) {
            eng::Vec2 size =
                st.rotation == 0 ? eng::Vec2{ps.x, ps.y + kPinBob} : eng::Vec2{ps.y, ps.x + kPinBob};
            Box b{{st.at.x, st.at.y + kPinBob / 2}, size};
            float cost = hidden(b, shown) + offMap(b) + st.dislike;
            if (least < 0 || cost < least) {
                least = cost;
                best = &st;
                chosen = b;
            }
        }
        pin->setLocalPosition(best->at.x, best->at.y, pin->localPosition().z);
        pin->setRotation(best->rotation);
        // The face turns back so it stays upright; the shadow lies under a standing pin's tip only.
        if (eng::Node* face = pin->find("Face")) face->setRotation(-best->rotation);
        if (eng::Node* shadow = find("PinShadow")) {
            shadow->setActive(best->rotation == 0);
            shadow->setLocalPosition(best->at.x, shadow->localPosition().y, shadow->localPosition().z);
        }
        if (pinBob_) bobPin(*pin); // bobbing already: from the new place
        if (best->rotation == 0) above = chosen.c.y + chosen.size.y / 2;
        chosen.weight = 8; // the plate keeps off the pin
        shown.push_back(chosen);
    }
    // The plate: below the tile, beside it, or above the pin.
    float side = tile.x / 2 + plate.x / 2 + 8, shift = plate.x / 2 - tile.x / 2;
    const eng::Vec2 spots[] = {{plateHome_.x, plateHome_.y},
                               {shift, plateHome_.y},
                               {-shift, plateHome_.y},
                               {side, 0},
                               {-side, 0},
                               {side, plateHome_.y},
                               {-side, plateHome_.y},
                               {0, above + plate.y / 2 + 4},
                               {-tile.x / 3, above + plate.y / 2 + 4},
                               {tile.x / 3, above + plate.y / 2 + 4}};
    eng::Vec2 best = spots[0];
    float least = -1;
    for (const eng::Vec2& at : spots) {
        Box b{at, plate};
        float cost = hidden(b, shown) + offMap(b);
        if (least < 0 || cost < least - 1) {
            least = cost;
            best = at;
        }
    }
    plate_->setLocalPosition(best.x, best.y, plateHome_.z);
}

void PlayerMarker::onClick() {
    if (onOpen) onOpen();
}
