// The enemy page of the collection: every enemy, then every boss on new rows; those defeated in
// their colours, the others as black silhouettes that cannot be tapped. The selected enemy
// shows large with its name and description.
//
// Children: "Status", "Scroll/Contents", "Enemy" (large picture), "EnemyInfo" ("Title",
// "Description"), "ShareButton".
#pragma once

#include "collection/CollectionPage.h"

class CollectionEnemy : public CollectionPage {
  public:
    void awake() override;
    void SetEnemyList();
    void CountEnemy();
    void SelectEnemy(int id);
    void TwitterPostEnemy() { Share(); }

    eng::Node* enemy = nullptr;
    eng::Node* EnemyInfo = nullptr;

  protected:
    void build() override {
        SetEnemyList();
        CountEnemy();
    }
};
