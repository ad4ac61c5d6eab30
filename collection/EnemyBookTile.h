// An enemy tile of the collection: the enemy's picture ("Enemy"), a black silhouette until met.
// A tap on the tile's button tells onSelect, which EnemyBook sets.
#pragma once

#include "engine/Component.h"

#include <functional>

class EnemyBookTile : public eng::Component {
  public:
    void awake() override;
    void onClick();

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int enemyId)> onSelect;
    int enemyId = 0;
};
