/*
 * Answers layout questions from marker components and from the rectangles under the persistent
 * root.
 */
#include "engine/LayoutMarks.h"

#include "engine/Game.h"

#include <algorithm>

namespace eng {

TextRole textRoleOf(const Node& n) {
    auto* mark = n.get<TextRoleMark>();
    return mark ? mark->role : TextRole::Body;
}

bool bleeds(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (p->get<Bleeds>()) return true;
    return false;
}

float surfaceHeight(Game& game) {
    const float bottom = -kCanvasHeight / 2;
    float below = 0;
    for (auto& c : game.persistentRoot().children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        Rect r = c->worldRect();
        // A strip from y -1060 to -960 gives 100, so the surface is 2020 high; half a pixel of
        // overlap is tolerated.
        if (r.h > 0 && r.y + r.h <= bottom + 0.5f) below = std::max(below, bottom - r.y);
    }
    return kCanvasHeight + below;
}

} // namespace eng
