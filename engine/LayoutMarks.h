// Marks that layouts put on nodes for how they are meant to look, read by the screen inspector,
// and the drawing surface's size.
//   "bleed": true      the node is meant to run past the canvas's edges (backgrounds, slide-ins);
//   "seeThrough": true a full-screen overlay meant to show the screen under it (effects, cut-ins);
//   "text": {"role"}   what a text is for ("body", "badge"), and so how small it may be drawn.
#pragma once

#include "engine/Component.h"

namespace eng {

class Game;

struct Bleeds : Component {};
struct SeeThrough : Component {};

// The one table of minimum text sizes: pixels on the screen at the default window size.
enum class TextRole { Body, Badge };
constexpr float kDefaultWindowWidth = 540, kDefaultWindowHeight = 960;
constexpr float minimumScreenPixels(TextRole role) {
    return role == TextRole::Badge ? 10.0f : 12.0f;
}
struct TextRoleMark : Component {
    TextRole role = TextRole::Body;
};
// The role of a text node (body unless its layout says otherwise).
TextRole textRoleOf(const Node& n);
// Whether the node or one of its parents is marked to bleed.
bool bleeds(const Node& n);

// Height of the whole drawing surface in canvas pixels: the canvas, and below it whatever the
// platform lays there under the persistent root (the banner's own strip while it shows). The
// canvas keeps its coordinates (origin at its centre); windows and screenshots grow downwards.
float surfaceHeight(Game& game);

} // namespace eng
