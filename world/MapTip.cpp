/*
 * Shows one numbered entry of the map and reports its number when clicked; SetMapTip writes
 * through the widget pointers that awake looks up, so awake has to run first.
 */
#include "world/MapTip.h"

#include "engine/Widgets.h"

void MapTip::awake() {
    NumberText = require("NumberText").get<eng::Text>();
    MapTipImage = require("MapTipImage").get<eng::Image>();
    // Stopping here lets SetMapTip use both pointers unchecked.
    if (!NumberText || !MapTipImage)
        throw std::runtime_error("MapTip: " + node().path() +
                                 " needs the text NumberText and the image MapTipImage");
    if (eng::Node* t = find("TitleText")) TitleText = t->get<eng::Text>();
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void MapTip::SetMapTip(int _number, const std::string& _title, const std::string& picture, MAPTYPE _type) {
    Number = _number;
    Title = _title;
    Type = _type;
    MapTipImage->setSprite(picture);
    NumberText->setText(std::to_string(Number));
}

void MapTip::onClick() {
    // A click does nothing until onSelect is set.
    if (onSelect) onSelect(Number);
}
