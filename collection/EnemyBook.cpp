/*
 * Fills the enemy catalogue with a grid of tiles and shows one chosen enemy large. Building reads
 * both tables and the player's records, places enemies and then bosses, and selects the first one
 * met in that order. Later selections come from the tiles through onSelect and end in the same
 * selectEnemy, which also prepares the text to share.
 */
#include "collection/EnemyBook.h"

#include "collection/CollectionCommon.h"
#include "collection/EnemyBookTile.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "shell/EffectPlayer.h"

#include <algorithm>

void EnemyBook::awake() {
    CollectionBook::awake();
    enemy = find("Enemy");
    enemyInfo = find("EnemyInfo");
    if (eng::Node* share = find("ShareButton"))
        if (auto* b = share->get<eng::Button>()) b->addListener([this] { twitterPostEnemy(); });
}

void EnemyBook::setEnemyList() {
    const std::vector<EnemyMaster>& enemies = SharedTables::of(game()).getEnemyMaster();
    const std::vector<EnemyMaster>& bosses = SharedTables::of(game()).getBossMaster();
    std::vector<UserEnemy> met = DataService::of(game()).read<UserEnemy>();
    setContentHeight(static_cast<float>((enemies.size() + bosses.size()) / 4) * 280.0f + 300.0f);

    // Zero stands for no enemy met so far, so ids in the tables must not be zero.
    int firstId = 0;
    float rowTop = -165;
    auto place = [&](const std::vector<EnemyMaster>& list) {
        for (size_t k = 0; k < list.size(); ++k) {
            const EnemyMaster& e = list[k];
            // Four columns at x 160, 430, 700 and 970. Entry 5 of the first list lands in column 1
            // of the second row, at 430, -445.
            float x = static_cast<float>(k % 4) * 270.0f + 160.0f;
            float y = rowTop - static_cast<float>(k / 4) * 280.0f;
            eng::Node* tile = addTile("MiniEnemyTip", x, y);
            bool seen =
                std::any_of(met.begin(), met.end(), [&](const UserEnemy& u) { return u.EnemyId == e.id; });
            eng::Node* picture = tile->find("Enemy");
            eng::setSprite(picture, "Enemy/enemy_" + std::to_string(e.id));
            if (picture) picture->setColor(seen ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1});
            if (auto* button = tile->get<eng::Button>()) button->interactable = seen;
            if (auto* forward = tile->get<EnemyBookTile>()) {
                forward->onSelect = [this](int enemyId) { selectEnemy(enemyId); };
                // An unmet enemy's tile carries 0 instead of its id, in addition to its disabled
                // button.
                forward->enemyId = seen ? e.id : 0;
            }
            if (seen && !firstId) firstId = e.id;
        }
        // Rounds up to whole rows: 5 entries take 2 rows, moving rowTop from -165 to -725, so the
        // next list never continues a partly filled row.
        rowTop -= static_cast<float>((list.size() + 3) / 4) * 280.0f;
    };
    place(enemies);
    place(bosses);

    if (firstId) {
        selectEnemy(firstId);
    } else if (enemyInfo) {
        // With nothing to select, the large picture and the share button are hidden and the texts
        // invite the player to fight.
        if (enemy) enemy->setActive(false);
        eng::setText(enemyInfo->find("Title"), "まだ だれも 倒してないのじゃ");
        eng::setText(enemyInfo->find("Description"), "侵略に 出かけて てきを やっつけるのじゃ！");
        if (eng::Node* share = find("ShareButton")) share->setActive(false);
    }
}

void EnemyBook::countEnemy() {
    int met = static_cast<int>(DataService::of(game()).read<UserEnemy>().size());
    int total = static_cast<int>(SharedTables::of(game()).getEnemyMaster().size() +
                                 SharedTables::of(game()).getBossMaster().size());
    setStatus("倒したてきの数 ", met, total);
}

// The sound is skipped while isFirst is set, which lets the automatic selection during building
// stay silent. Bosses are searched only if no enemy has the id, and an unknown id leaves the
// display as it was.
void EnemyBook::selectEnemy(int id) {
    if (!isFirst) shell::playEffect(game(), "s_4");
    isFirst = false;
    const EnemyMaster* row = nullptr;
    for (const EnemyMaster& e : SharedTables::of(game()).getEnemyMaster())
        if (e.id == id) row = &e;
    if (!row)
        for (const EnemyMaster& e : SharedTables::of(game()).getBossMaster())
            if (e.id == id) row = &e;
    if (!row) return;
    if (enemy) {
        enemy->setActive(true);
        eng::setSprite(enemy, "Enemy/enemy_" + std::to_string(id));
        // Must follow setSprite, since the native size is that of the sprite now set.
        if (auto* img = enemy->get<eng::Image>()) img->setNativeSize();
    }
    if (enemyInfo) {
        eng::setText(enemyInfo->find("Title"), row->name);
        eng::setText(enemyInfo->find("Description"), row->desc);
    }
    tweetString = "『" + row->name + "』" + row->desc;
}
