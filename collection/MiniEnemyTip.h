// An enemy tile of the collection: the enemy's picture ("Enemy"), a black silhouette until met.
// A tap on the tile's button calls CollectionEnemy::SelectEnemy.
#pragma once

#include "engine/Component.h"

class CollectionEnemy;

class MiniEnemyTip : public eng::Component {
  public:
    void awake() override;
    void OnClick();

    CollectionEnemy* collectionEnemy = nullptr;
    int enemyId = 0;
};
