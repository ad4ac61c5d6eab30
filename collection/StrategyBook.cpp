/*
 * Lays out the strategy tiles in two sections and shows the selected one large. setStrategyList
 * compares the strategy table with the player's records, gives owned tiles a callback into
 * pickStrategy and then picks the first owned one, or puts a hint in the detail when there is
 * none. pickStrategy moves the highlight and refills the detail and tweetString. The split at row
 * 60 and at id 2100 must agree with the order of the table.
 */
#include "collection/StrategyBook.h"

#include "collection/CollectionCommon.h"
#include "collection/StrategyBookTile.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "master/StrategyFamilies.h"
#include "persistence/DataService.h"
#include "shell/EffectPlayer.h"

#include <algorithm>

// Both lists are indexed by section, so their order must match: title here, full size below.
const std::vector<std::string> StrategyBook::effectStrList = {"♦属性アップ系", "♦特殊系"};
const std::vector<int> StrategyBook::effectIntList = {60, 10};

namespace {

// The picture and level badge of a strategy: "strategy/strategy_<family>", "level<n>" hidden for 1;
// the family's label where the picture has one ("Label", on the large picture only).
void drawStrategy(eng::Node* picture, eng::Node* level, int id) {
    // The id holds family and level: 1203 is family 12, level 3.
    eng::setSprite(picture, "strategy/strategy_" + std::to_string(id / 100));
    if (picture) eng::setText(picture->find("Label"), strategyFamilyLabel(id / 100));
    if (!level) return;
    int lv = id % 100;
    level->setActive(lv != 1);
    if (lv != 1) eng::setSprite(level, "level" + std::to_string(lv));
}

} // namespace

void StrategyBook::awake() {
    CollectionBook::awake();
    strategy = find("Strategy");
    strategyInfo = find("StrategyInfo");
    if (eng::Node* share = find("ShareButton"))
        if (auto* b = share->get<eng::Button>()) b->addListener([this] { twitterPostStrategy(); });
}

void StrategyBook::setStrategyList() {
    const std::vector<StrategyMaster>& rows = SharedTables::of(game()).getStrategyMaster();
    std::vector<UserStrategy> owned = DataService::of(game()).read<UserStrategy>();
    // 70 rows give 8 * 200 + 470 = 2070, which reaches past the last tile row at -1935.
    setContentHeight(static_cast<float>(rows.size() / 8) * 200.0f + 470.0f);

    auto sectionHeader = [&](int section, float y) {
        eng::Node* header = addTile("StrategySort", 572, y);
        // Counts by id, not by table row: below 2100 belongs to the first section, the rest to the
        // second.
        int have = static_cast<int>(std::count_if(owned.begin(), owned.end(), [&](const UserStrategy& s) {
            return section == 0 ? s.StrategyId < 2100 : s.StrategyId >= 2100;
        }));
        int size = effectIntList[static_cast<size_t>(section)];
        eng::setText(header->find("Title"), effectStrList[static_cast<size_t>(section)] + " " +
                                                std::to_string(have) + "/" + std::to_string(size));
        collection::showCrown(header->find("Crown"), have, size);
    };

    int firstId = 0;
    for (size_t idx = 0; idx < rows.size(); ++idx) {
        int i = static_cast<int>(idx);
        if (i == 0) sectionHeader(0, -60);
        if (i == 60) sectionHeader(1, -1600);
        // The first section ends in the middle of a line of eight (60 = 7 * 8 + 4). Skipping four
        // places moves row 60 to k = 64, the first column of a new line.
        int k = i < 60 ? i : i + 4;
        float x = static_cast<float>(k % 8) * 135.0f + 100.0f;
        // The second section is set 100 lower to leave room for its header: row 59 lies at -1475,
        // row 60 at -1755, with the header at -1600 between them.
        float y = -static_cast<float>(i / 60) * 100.0f - static_cast<float>(k / 8) * 180.0f - 215.0f;
        const StrategyMaster& row = rows[idx];
        eng::Node* tile = addTile("MiniStrategyTip", x, y);
        auto* forward = tile->get<StrategyBookTile>();
        // Tiles not owned are listed too, so that pickStrategy also sets their overlay.
        if (forward) strategyTips.push_back(forward);
        bool mine = std::any_of(owned.begin(), owned.end(),
                                [&](const UserStrategy& s) { return s.StrategyId == row.strategy_id; });
        eng::Node* question = tile->find("Question");
        auto* button = tile->get<eng::Button>();
        if (question) question->setActive(!mine);
        if (button) button->interactable = mine;
        // A tile not owned keeps id 0 and gets no callback.
        if (!mine) continue;
        drawStrategy(tile->find("BackGround"), tile->find("BackGround/Level"), row.strategy_id);
        if (forward) {
            forward->onSelect = [this](int strategyId) { pickStrategy(strategyId); };
            forward->id = row.strategy_id;
        }
        // Zero means none found yet, so this keeps the first owned strategy in table order.
        if (!firstId) firstId = row.strategy_id;
    }
    if (firstId) {
        pickStrategy(firstId);
    } else if (strategyInfo) {
        if (strategy) strategy->setActive(false);
        eng::setText(strategyInfo->find("Title"), "まだ 作戦が ないのじゃ");
        eng::setText(strategyInfo->find("Description"), "ショップで 作戦を 手に入れるのじゃ！");
        if (eng::Node* share = find("ShareButton")) share->setActive(false);
    }
}

void StrategyBook::countStrategy() {
    int met = static_cast<int>(DataService::of(game()).read<UserStrategy>().size());
    int total = static_cast<int>(SharedTables::of(game()).getStrategyMaster().size());
    setStatus("あつめた作戦の数 ", met, total);
}

void StrategyBook::pickStrategy(int id) {
    if (!isFirst) shell::playEffect(game(), "s_4");
    isFirst = false;
    // Only the tile with the picked id loses its overlay; id 0 marks a tile not owned, which keeps
    // it.
    for (StrategyBookTile* t : strategyTips)
        if (eng::Node* overlay = t->node().find("Overlay")) overlay->setActive(t->id != id || t->id == 0);
    for (const StrategyMaster& row : SharedTables::of(game()).getStrategyMaster()) {
        if (row.strategy_id != id) continue;
        if (strategy) {
            strategy->setActive(true);
            drawStrategy(strategy, strategy->find("Level"), id);
        }
        if (strategyInfo) {
            eng::setText(strategyInfo->find("Title"), row.title);
            eng::setText(strategyInfo->find("Description"), row.description);
        }
        tweetString = "『" + row.title + "』" + row.description;
        break;
    }
}
