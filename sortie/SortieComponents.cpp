/*
 * Connects the names used in layout files with the component classes that implement them, so that
 * a scene can create the components by name.
 */
#include "sortie/SortieComponents.h"

#include "engine/Scene.h"
#include "sortie/DeckBuildingScreen.h"
#include "sortie/DeckBuildingSlots.h"
#include "sortie/DeckSelectionPanel.h"
#include "sortie/DeckSelector.h"
#include "sortie/OwnedStrategyGrid.h"
#include "sortie/SortieNotification.h"
#include "sortie/StandbyScenery.h"
#include "sortie/StrategyTile.h"
#include "sortie/WeaponCard.h"
#include "sortie/WeaponDraw.h"
#include "sortie/WeaponDrawResult.h"

void registerSortieComponents(eng::ComponentRegistry& registry) {
    // Many names differ from their class. The string is what layouts depend on: a class can be
    // renamed freely, but changing a string breaks each layout that uses it.
    registry.add<WeaponDraw>("ArmAnimation");
    registry.add<WeaponCard>("ArmTip");
    registry.add<WeaponDrawResult>("AnimationResult");
    registry.add<StandbyScenery>("StandbyBackGround");
    registry.add<DeckSelectionPanel>("SelectDeckManager");
    registry.add<DeckSelector>("DeckSelector");
    registry.add<DeckBuildingScreen>("BuildDeckManager");
    registry.add<DeckBuildingSlots>("BuildDeckSelector");
    registry.add<OwnedStrategyGrid>("BuildStrategySelector");
    registry.add<StrategyTile>("StrategyTip");
    registry.add<SortieNotification>("LocalPush");
}
