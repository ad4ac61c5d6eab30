/*
 * Binds the type strings found in layouts to the component classes that implement them.
 */
#include "battle/BattleComponents.h"

#include "battle/AttackEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCoin.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "battle/BattleScenery.h"
#include "battle/BattleScreen.h"
#include "battle/CoinField.h"
#include "battle/CriticalCutIn.h"
#include "battle/FlickGesture.h"
#include "battle/FlowerShower.h"
#include "battle/SortieTimer.h"
#include "engine/Scene.h"

void registerBattleComponents(eng::ComponentRegistry& registry) {
    // Layouts refer to the string, so changing it breaks those that use it, while the class can be
    // renamed freely. Several pairs differ, such as this one and "Flick" for FlickGesture.
    registry.add<BattleScreen>("BattleManager");
    registry.add<BattleEnemy>("BattleEnemy");
    registry.add<BattleCharacter>("BattleCharacter");
    registry.add<CriticalCutIn>("CriticalEffectAnimation");
    registry.add<AttackEffect>("AttackEffect");
    // This string creates a CoinField, not the class called BattleCoinManager.
    registry.add<CoinField>("BattleCoinManager");
    registry.add<BattleCoin>("BattleCoin");
    registry.add<BattleLog>("BattleLogManager");
    registry.add<BattleScenery>("BattleBackGround");
    registry.add<SortieTimer>("TimerSystem");
    registry.add<FlowerShower>("FlowerShower");
    registry.add<FlickGesture>("Flick");
}
