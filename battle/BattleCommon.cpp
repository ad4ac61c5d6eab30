#include "battle/BattleCommon.h"

#include "engine/Component.h"
#include "engine/Game.h"
#include "shell/SEListener.h"

#include <stdexcept>

namespace battle {

void playSE(const char* id) {
    if (auto* se = SEListener::Instance()) se->playSE(id);
}

eng::Node* findSceneNode(const eng::Node& anyNode, std::string_view path) {
    eng::Scene* scene = anyNode.scene();
    return scene ? scene->find(path) : nullptr;
}

eng::Node& sceneNode(const eng::Node& anyNode, std::string_view path) {
    if (eng::Node* n = findSceneNode(anyNode, path)) return *n;
    eng::Scene* scene = anyNode.scene();
    throw std::runtime_error("battle scene " + std::string(scene ? scene->name() : "<none>") +
                             ": missing node " + std::string(path));
}

eng::Node& requireChild(const eng::Node& parent, std::string_view path) {
    if (eng::Node* n = parent.find(path)) return *n;
    throw std::runtime_error("missing node " + parent.path() + "/" + std::string(path));
}

bool sendMessage(eng::Node& target, const std::string& name) {
    bool understood = false;
    for (auto& c : target.components())
        if (auto* r = dynamic_cast<MessageReceiver*>(c.get()))
            understood = r->receiveMessage(name) || understood;
    if (!understood)
        if (eng::Game* g = target.game())
            g->log().warning("message " + name + " has no receiver on " + target.path());
    return understood;
}

} // namespace battle
