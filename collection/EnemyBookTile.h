// An enemy tile of the collection: the enemy's picture ("Enemy"), a black silhouette until met.
// A tap on the tile's button tells onSelect, which EnemyBook sets.
#pragma once

#include "collection/SelectableTile.h"

#include <functional>

class EnemyBookTile : public SelectableTile {
  public:
    void onClick() override {
        if (onSelect) onSelect(enemyId);
    }

    // Told when the tile is tapped (set by the page that made it).
    std::function<void(int enemyId)> onSelect;
    int enemyId = 0;
};
