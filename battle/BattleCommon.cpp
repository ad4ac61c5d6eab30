/*
 * Passes a named message to the receiving components of one node.
 */
#include "battle/BattleCommon.h"

#include "engine/Component.h"
#include "engine/Game.h"

#include <stdexcept>

namespace battle {

bool sendMessage(eng::Node& target, const std::string& name) {
    bool understood = false;
    // The call stands left of ||, so one receiver's success does not keep the message from later
    // ones.
    for (auto& c : target.components())
        if (auto* r = dynamic_cast<MessageReceiver*>(c.get()))
            understood = r->receiveMessage(name) || understood;
    if (!understood)
        if (eng::Game* g = target.game())
            g->log().warning("message " + name + " has no receiver on " + target.path());
    return understood;
}

} // namespace battle
