// The plain parts the desktop's own overlays (the simulated video, the share card) are built
// from: coloured boxes and labels made as child nodes.
#pragma once

#include "engine/Math.h"
#include "engine/Node.h"

#include <string>

namespace eng {
class Text;
}

namespace desktop {

// A box of one colour (an image without a picture).
eng::Node* panel(eng::Node& parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size, eng::Color color);
// A text in a box of its own.
eng::Text* label(eng::Node& parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                 const std::string& text, float fontSize, eng::Color color);

} // namespace desktop
