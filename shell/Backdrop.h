// The stage backdrops the standby screen and the battle share, by the stage master's `bg` (1 to
// 10): three scrolling layers (front, ground, back), each two leapfrogging copies of picture
// "@bgasset/bg_<code>_<layer>"; code "000" leaves a layer empty.
#pragma once

#include <optional>
#include <string>

namespace eng {
class Node;
}

namespace shell {

struct BackdropLayers {
    std::string front, ground, back;
};
// The layer codes of backdrop `bg`; nothing for a number outside 1 to 10.
std::optional<BackdropLayers> backdropLayers(int bg);
// Shows layer `layer` (1 front, 2 ground, 3 back) on its two copies: hidden for "000", else shown
// with the layer's picture when the "bgasset" archive is there (`archive`); without it the
// layout's own pictures stay.
void showBackdropLayer(eng::Node& a, eng::Node& b, const std::string& code, int layer, bool archive);

} // namespace shell
