#include "world/WorldComponents.h"

#include "engine/Scene.h"
#include "world/MapTip.h"
#include "world/PlayerMapTip.h"
#include "world/StageSelectManager.h"
#include "world/StageTip.h"
#include "world/TalkTip.h"
#include "world/TalkViewManager.h"
#include "world/TalkWindow.h"
#include "world/WorldMapManager.h"
#include "world/WorldSelector.h"

void registerWorldComponents(eng::ComponentRegistry& registry) {
    registry.add<WorldMapManager>("WorldMapManager");
    registry.add<WorldSelector>("WorldSelector");
    registry.add<MapTip>("MapTip");
    registry.add<PlayerMapTip>("PlayerMapTip");
    registry.add<StageSelectManager>("StageSelectManager");
    registry.add<StageTip>("StageTip");
    registry.add<TalkViewManager>("TalkViewManager");
    registry.add<TalkTip>("TalkTip");
    registry.add<TalkWindow>("TalkWindow");
}
