/*
 * Each function creates a child node, places it and gives it one component; panel() returns the
 * node, label() the text component.
 */
#include "platform/desktop/OverlayParts.h"

#include "engine/Widgets.h"

namespace desktop {

eng::Node* panel(eng::Node& parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                 eng::Color color) {
    eng::Node* n = parent.createChild(name);
    n->setLocalPosition(pos);
    n->setSize(size);
    n->setColor(color);
    n->add<eng::Image>();
    return n;
}

eng::Text* label(eng::Node& parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                 const std::string& text, float fontSize, eng::Color color) {
    eng::Node* n = parent.createChild(name);
    n->setLocalPosition(pos);
    n->setSize(size);
    auto* t = n->add<eng::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    // The colour goes to the text component here, not to the node as in panel().
    t->textColor = color;
    return t;
}

} // namespace desktop
