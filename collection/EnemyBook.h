// The enemy page of the collection: every enemy, then every boss on new rows; those defeated in
// their colours, the others as black silhouettes that cannot be tapped. The selected enemy
// shows large with its name and description.
//
// Children: "Status", "Scroll/Contents", "Enemy" (large picture), "EnemyInfo" ("Title",
// "Description"), "ShareButton".
#pragma once

#include "collection/CollectionBook.h"

class EnemyBook : public CollectionBook {
  public:
    void awake() override;
    void setEnemyList();
    void countEnemy();
    void selectEnemy(int id);
    void twitterPostEnemy() { share(); }

    eng::Node* enemy = nullptr;
    eng::Node* enemyInfo = nullptr;

  protected:
    void build() override {
        setEnemyList();
        countEnemy();
    }
};
