/*
 * Fills a world map tile with an area's number and picture and passes a tap on as that number;
 * awake has to find the widgets before setArea writes to them.
 */
#include "world/AreaTile.h"

#include "engine/Widgets.h"

void AreaTile::awake() {
    numberText = require("NumberText").get<eng::Text>();
    areaImage = require("MapTipImage").get<eng::Image>();
    // Stopping here lets setArea use both pointers unchecked.
    if (!numberText || !areaImage)
        throw std::runtime_error("MapTip: " + node().path() +
                                 " needs the text NumberText and the image MapTipImage");
    if (eng::Node* t = find("TitleText")) titleText = t->get<eng::Text>();
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void AreaTile::setArea(int _number, const std::string& _title, const std::string& picture, AreaState type) {
    areaNumber = _number;
    areaName = _title;
    Type = type;
    areaImage->setSprite(picture);
    numberText->setText(std::to_string(areaNumber));
}

void AreaTile::onClick() {
    // A tap does nothing until onSelect is set.
    if (onSelect) onSelect(areaNumber);
}
