#include "shell/LineLayout.h"

#include "engine/Scene.h"

#include <cmath>

namespace {
eng::Node* findInScene(const eng::Node& from, const char* name) {
    eng::Scene* s = from.scene();
    if (!s) return nullptr;
    // By name anywhere in the scene, as the objects are found by name.
    eng::Node* found = nullptr;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (found) return;
        if (n.name() == name && !n.destroyed()) {
            found = &n;
            return;
        }
        for (auto& c : n.children())
            walk(*c);
    };
    walk(s->root());
    return found;
}
} // namespace

void LineLayout::update(float) {
    eng::Node* line = findInScene(node(), "Line1");
    eng::Node* a = findInScene(node(), "Table1");
    eng::Node* b = findInScene(node(), "Table2");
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
    float dx = to_.x - from_.x, dy = to_.y - from_.y;
    line->setWorldPixels(mid);
    line->setSize(std::sqrt(dx * dx + dy * dy), line->size().y);
    line->setRotation(std::atan2(dy, dx) * 180.0f / 3.14159265f);
}
