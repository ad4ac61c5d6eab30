/*
 * Ties the names used in layout files to the component classes that implement the collection's
 * screens and tiles. The registry keeps nothing from here but these pairs, so a class can be
 * renamed freely by changing its template argument, while the strings must stay equal to those in
 * the layouts.
 */
#include "collection/CollectionComponents.h"

#include "collection/CollectionScreen.h"
#include "collection/EnemyBook.h"
#include "collection/EnemyBookTile.h"
#include "collection/PrefectureBook.h"
#include "collection/PrefectureBookTile.h"
#include "collection/PrefectureStagesBook.h"
#include "collection/StageBookTile.h"
#include "collection/StoryBook.h"
#include "collection/StoryBookTile.h"
#include "collection/StrategyBook.h"
#include "collection/StrategyBookTile.h"
#include "collection/WeaponBook.h"
#include "collection/WeaponBookTile.h"
#include "engine/Scene.h"

void registerCollectionComponents(eng::ComponentRegistry& registry) {
    registry.add<CollectionScreen>("CollectionManager");
    registry.add<WeaponBook>("CollectionArm");
    registry.add<StrategyBook>("CollectionStrategy");
    registry.add<EnemyBook>("CollectionEnemy");
    registry.add<PrefectureBook>("CollectionStage");
    // Names and classes do not always match: "CollectionStage" creates the list of prefectures,
    // "CollectionSelectWorld" the stages of one.
    registry.add<PrefectureStagesBook>("CollectionSelectWorld");
    registry.add<StoryBook>("CollectionStory");
    registry.add<WeaponBookTile>("MiniArmTip");
    registry.add<StrategyBookTile>("CollectionTip");
    registry.add<EnemyBookTile>("MiniEnemyTip");
    registry.add<PrefectureBookTile>("MiniWorldTip");
    registry.add<StageBookTile>("MiniStageTip");
    registry.add<StoryBookTile>("MiniStoryTip");
}
