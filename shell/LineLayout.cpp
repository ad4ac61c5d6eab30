/*
 * Re-reads both end nodes every frame and moves the line to them, so it follows moving objects. If
 * a node is missing, the line and the stored end points stay as they were.
 */
#include "shell/LineLayout.h"

#include "engine/Lookup.h"
#include "engine/Scene.h"

#include <cmath>

void LineLayout::update(float) {
    eng::Node* line = eng::findNamed(node(), "Line1");
    eng::Node* a = eng::findNamed(node(), "Table1");
    eng::Node* b = eng::findNamed(node(), "Table2");
    if (!line || !a || !b) return;
    from_ = a->worldPixels();
    to_ = b->worldPixels();
    if (line->childCount() >= 2) {
        line->child(0)->setWorldPixels(from_);
        line->child(1)->setWorldPixels(to_);
        return;
    }
    // A plain bar: centred between the ends, as long as their distance, turned along them.
    eng::Vec3 mid = eng::Vec3::lerp(from_, to_, 0.5f);
    // With dx 3 and dy 4 the bar becomes 5 long and is turned about 53 degrees.
    float dx = to_.x - from_.x, dy = to_.y - from_.y;
    line->setWorldPixels(mid);
    line->setSize(std::sqrt(dx * dx + dy * dy), line->size().y);
    line->setRotation(std::atan2(dy, dx) * 180.0f / 3.14159265f);
}
