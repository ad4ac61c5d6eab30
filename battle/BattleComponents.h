// The battle screen: the party, the enemy or boss, coins, the battle log, the scenery, the timer and
// gestures. Registers the battle screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerBattleComponents(eng::ComponentRegistry& registry);
