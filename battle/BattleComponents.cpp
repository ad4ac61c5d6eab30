#include "battle/BattleComponents.h"

#include "battle/AttackEffect.h"
#include "battle/BattleBackGround.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCoin.h"
#include "battle/BattleCoinManager.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLogManager.h"
#include "battle/BattleManager.h"
#include "battle/CriticalEffectAnimation.h"
#include "battle/Flick.h"
#include "battle/FlowerShower.h"
#include "battle/TimerSystem.h"
#include "engine/Scene.h"

void registerBattleComponents(eng::ComponentRegistry& registry) {
    registry.add<BattleManager>("BattleManager");
    registry.add<BattleEnemy>("BattleEnemy");
    registry.add<BattleCharacter>("BattleCharacter");
    registry.add<CriticalEffectAnimation>("CriticalEffectAnimation");
    registry.add<AttackEffect>("AttackEffect");
    registry.add<BattleCoinManager>("BattleCoinManager");
    registry.add<BattleCoin>("BattleCoin");
    registry.add<BattleLogManager>("BattleLogManager");
    registry.add<BattleBackGround>("BattleBackGround");
    registry.add<TimerSystem>("TimerSystem");
    registry.add<FlowerShower>("FlowerShower");
    registry.add<Flick>("Flick");
}
