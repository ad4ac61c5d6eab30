#include "collection/CollectionComponents.h"

#include "collection/CollectionArm.h"
#include "collection/CollectionEnemy.h"
#include "collection/CollectionManager.h"
#include "collection/CollectionSelectWorld.h"
#include "collection/CollectionStage.h"
#include "collection/CollectionStory.h"
#include "collection/CollectionStrategy.h"
#include "collection/CollectionTip.h"
#include "collection/MiniArmTip.h"
#include "collection/MiniEnemyTip.h"
#include "collection/MiniStageTip.h"
#include "collection/MiniStoryTip.h"
#include "collection/MiniWorldTip.h"
#include "engine/Scene.h"

void registerCollectionComponents(eng::ComponentRegistry& registry) {
    registry.add<CollectionManager>("CollectionManager");
    registry.add<CollectionArm>("CollectionArm");
    registry.add<CollectionStrategy>("CollectionStrategy");
    registry.add<CollectionEnemy>("CollectionEnemy");
    registry.add<CollectionStage>("CollectionStage");
    registry.add<CollectionSelectWorld>("CollectionSelectWorld");
    registry.add<CollectionStory>("CollectionStory");
    registry.add<MiniArmTip>("MiniArmTip");
    registry.add<CollectionTip>("CollectionTip");
    registry.add<MiniEnemyTip>("MiniEnemyTip");
    registry.add<MiniWorldTip>("MiniWorldTip");
    registry.add<MiniStageTip>("MiniStageTip");
    registry.add<MiniStoryTip>("MiniStoryTip");
}
