/*
 * Ties the component names written in layout files to the classes that implement them. The strings
 * are independent of the class names, so a class can be renamed freely, while changing a string
 * breaks every layout that uses it.
 */
#include "world/WorldComponents.h"

#include "engine/Scene.h"
#include "world/AreaTile.h"
#include "world/PlayerMarker.h"
#include "world/RegionHeader.h"
#include "world/SpeechBubble.h"
#include "world/StageList.h"
#include "world/StageTile.h"
#include "world/TalkView.h"
#include "world/TalkWindow.h"
#include "world/WorldMapScreen.h"

void registerWorldComponents(eng::ComponentRegistry& registry) {
    registry.add<WorldMapScreen>("WorldMapManager");
    registry.add<RegionHeader>("WorldSelector");
    registry.add<AreaTile>("MapTip");
    registry.add<PlayerMarker>("PlayerMapTip");
    registry.add<StageList>("StageSelectManager");
    registry.add<StageTile>("StageTip");
    registry.add<TalkView>("TalkViewManager");
    registry.add<SpeechBubble>("TalkTip");
    registry.add<TalkWindow>("TalkWindow");
}
