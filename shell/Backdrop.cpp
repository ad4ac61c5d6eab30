#include "shell/Backdrop.h"

#include "engine/Node.h"
#include "engine/Widgets.h"

namespace shell {

std::optional<BackdropLayers> backdropLayers(int bg) {
    static const char* const table[][3] = {
        {"001", "001", "001"}, // 1 green field, noon
        {"001", "001", "002"}, // 2 green field, sunset
        {"002", "003", "003"}, // 3 green field, snow
        {"001", "001", "004"}, // 4 town, noon
        {"001", "001", "005"}, // 5 town, sunset
        {"002", "003", "006"}, // 6 town, snow
        {"000", "002", "001"}, // 7 sea, noon
        {"000", "002", "007"}, // 8 cave, noon
        {"011", "011", "011"}, // 9 green field, night
        {"011", "011", "012"}, // 10 town, night
    };
    if (bg < 1 || bg > 10) return std::nullopt;
    const auto& row = table[bg - 1];
    return BackdropLayers{row[0], row[1], row[2]};
}

void showBackdropLayer(eng::Node& a, eng::Node& b, const std::string& code, int layer, bool archive) {
    bool shown = code != "000";
    a.setActive(shown);
    b.setActive(shown);
    if (!shown || !archive) return;
    std::string sprite = "@bgasset/bg_" + code + "_" + std::to_string(layer);
    for (eng::Node* n : {&a, &b})
        if (auto* img = n->get<eng::Image>()) img->setSprite(sprite);
}

} // namespace shell
