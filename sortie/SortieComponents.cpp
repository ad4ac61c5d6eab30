#include "sortie/SortieComponents.h"

#include "engine/Scene.h"
#include "sortie/AnimationResult.h"
#include "sortie/ArmAnimation.h"
#include "sortie/ArmTip.h"
#include "sortie/BuildDeckManager.h"
#include "sortie/BuildDeckSelector.h"
#include "sortie/BuildStrategySelector.h"
#include "sortie/DeckSelector.h"
#include "sortie/LocalPush.h"
#include "sortie/SelectDeckManager.h"
#include "sortie/StandbyBackGround.h"
#include "sortie/StrategyTip.h"

void registerSortieComponents(eng::ComponentRegistry& registry) {
    registry.add<ArmAnimation>("ArmAnimation");
    registry.add<ArmTip>("ArmTip");
    registry.add<AnimationResult>("AnimationResult");
    registry.add<StandbyBackGround>("StandbyBackGround");
    registry.add<SelectDeckManager>("SelectDeckManager");
    registry.add<DeckSelector>("DeckSelector");
    registry.add<BuildDeckManager>("BuildDeckManager");
    registry.add<BuildDeckSelector>("BuildDeckSelector");
    registry.add<BuildStrategySelector>("BuildStrategySelector");
    registry.add<StrategyTip>("StrategyTip");
    registry.add<LocalPush>("LocalPush");
}
