/*
 * Each tab is built along one path: drop the old tiles, read the goods if the loader's list is
 * empty, move sold entries to the end, size the contents, add one tile per row and select entry 0.
 * A tile's index is also its row's index in the tab's own list, and setItemDetail and buyItem rely
 * on that match. tabId tells the shared methods which list is current, so each build sets it
 * first. shopDetail and shopLoader must be set before the first build, and shopBuy before buyItem.
 */
#include "shop/ShopGrid.h"

#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "master/StrategyFamilies.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/SystemBase.h"
#include "shop/PurchaseConfirm.h"
#include "shop/ShopDetailPanel.h"
#include "shop/ShopStock.h"
#include "shop/ShopTile.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool bought(const std::vector<UserShop>& shops, int typeId, int itemId) {
    return std::any_of(shops.begin(), shops.end(),
                       [&](const UserShop& s) { return s.TypeId == typeId && s.ItemId == itemId; });
}

// Sold entries get the sold-out flag, the others their position; then sold ones go last.
template <class Row>
void sortSoldLast(std::vector<Row>& list, const std::vector<UserShop>& shops, int typeId) {
    // Positions restart from the list's present order. With three rows and the second sold, the
    // flags become 0, 10000, 2 and the order ends as first, third, second. Positions have to stay
    // below soldOutFlag for this to work.
    for (size_t i = 0; i < list.size(); ++i)
        list[i].bought_flag = static_cast<int>(i);
    for (const UserShop& s : shops) {
        if (s.TypeId != typeId) continue;
        for (Row& row : list)
            if (row.item_id == s.ItemId) {
                row.bought_flag = ShopGrid::soldOutFlag;
                break;
            }
    }
    // Sold rows share one flag, so it takes a stable sort to keep their order among themselves.
    std::stable_sort(list.begin(), list.end(),
                     [](const Row& a, const Row& b) { return a.bought_flag < b.bought_flag; });
}

const eng::Color kSelected{1, 1, 1, 1};
const eng::Color kUnselected{0.55f, 0.55f, 0.55f, 1};

} // namespace

void ShopGrid::awake() {
    viewPort = &require("ViewPort");
    scrollViewContents = &require("ViewPort/Content");
}

std::vector<eng::Node*> ShopGrid::tiles() const {
    std::vector<eng::Node*> out;
    // A destroyed tile can still be among the children, so it is left out; otherwise a rebuild
    // would go on tinting old tiles next to the new ones.
    for (auto& child : scrollViewContents->children())
        if (!child->destroyed() && child->get<ShopTile>()) out.push_back(child.get());
    return out;
}

void ShopGrid::clearItems() {
    for (eng::Node* tile : tiles()) {
        tile->setName("Gone"); // its successor takes the name in this same frame
        tile->destroy();
    }
}

void ShopGrid::sizeContents(size_t n, float minHeight) {
    // Adding kColumns - 1 before the integer division rounds up: 5 entries give 8 / 4 = 2 rows and
    // a height of 2 * 300 + 40 = 640, while 0 entries give 0 rows and fall back to minHeight.
    float rows = static_cast<float>((static_cast<int>(n) + kColumns - 1) / kColumns);
    float height = std::max(minHeight, rows * kRowPitch + 40);
    scrollViewContents->setSize(scrollViewContents->size().x, height);
    if (auto* scroll = viewPort->get<eng::ScrollView>()) scroll->setVerticalNormalized(1);
}

eng::Node& ShopGrid::addTile(int i, const std::string& picture, const std::string& label, bool soldOut,
                             int star) {
    eng::Node* tile = node().scene()->instantiate(strategyPrefab, *scrollViewContents);
    tile->setName("Tip" + std::to_string(i));
    eng::Vec2 size = tile->size() * tile->localScale().x;
    // Four to a row across the content, each with its label below it.
    float left = (scrollViewContents->size().x - (kColumns - 1) * kColumnPitch - size.x) / 2;
    // With contents 1000 wide and a tile of 200 by 200, left is (1000 - 750 - 200) / 2 = 25. Tile
    // 5 is in column 1 of row 1, so x is 25 + 100 + 250 = 375 and y is -300 - 120 = -420.
    tile->setLocalPosition(left + size.x / 2 + static_cast<float>(i % kColumns) * kColumnPitch,
                           -static_cast<float>(i / kColumns) * kRowPitch - (size.y / 2 + 20));
    eng::imageOf(*tile).setSprite(picture);
    eng::setText(&eng::requireChild(*tile, "Label"), label);
    auto* tip = tile->get<ShopTile>();
    if (!tip) throw std::runtime_error("ShopItemList: the tile template needs a ShopItemTip");
    tip->index = i;
    tip->onSelect = [this](ShopTile& t) { selectItem(t.index, t.isSoldout, true); };
    tip->isSoldout = soldOut;
    eng::requireChild(*tile, "Soldout").setActive(soldOut);
    eng::Node& lock = eng::requireChild(*tile, "Lock");
    // A star total equal to the entry's is enough; a smaller one shows the lock with the number
    // needed.
    if (StoredValues::of(game()).readEnc(prefkey::User_Star) < star) {
        lock.setActive(true);
        eng::textOf(*lock.find("Num")).setText("×" + std::to_string(star));
    } else {
        lock.setActive(false);
    }
    return *tile;
}

bool ShopGrid::levelOffered(int strategyId, const std::vector<UserStrategy>& owned) {
    // The last digit is taken as the level: 301 passes at once, while 302 needs a record for 301.
    return strategyId % 10 < 2 || std::any_of(owned.begin(), owned.end(), [&](const UserStrategy& s) {
               return s.StrategyId == strategyId - 1;
           });
}

void ShopGrid::setStrategy() {
    tabId = 0;
    clearItems();
    if (shopLoader->shopStrategyMasterList.empty()) shopLoader->setLoadStrategy(game());
    auto shops = DataService::of(game()).read<UserShop>();
    // Read afresh on each build, so a strategy record added since the last one brings the next
    // level into the grid.
    auto owned = DataService::of(game()).read<UserStrategy>();
    shopStrategyList.clear();
    for (const ShopStrategyMaster& row : shopLoader->shopStrategyMasterList)
        if (levelOffered(row.strategy_id, owned)) shopStrategyList.push_back(row);
    sortSoldLast(shopStrategyList, shops, 0);
    sizeContents(shopStrategyList.size(), 550);
    for (size_t i = 0; i < shopStrategyList.size(); ++i) {
        const ShopStrategyMaster& row = shopStrategyList[i];
        eng::Node& tile =
            addTile(static_cast<int>(i), "strategy/strategy_" + std::to_string(row.strategy_id / 100),
                    strategyFamilyLabel(row.strategy_id / 100), bought(shops, 0, row.item_id), row.star);
        eng::Node& level = eng::requireChild(tile, "Level");
        // For strategy_id 302, 302 / 100 = 3 picks the picture and label, and 302 % 100 = 2 picks
        // the badge "level2"; level 1 shows no badge.
        int lv = row.strategy_id % 100;
        level.setActive(lv != 1);
        if (lv != 1) eng::imageOf(level).setSprite("level" + std::to_string(lv));
    }
    // Sold entries are last, so entry 0 is sold only when all are. An empty list still selects 0,
    // which setItemDetail answers with the empty panel.
    selectItem(0, !shopStrategyList.empty() && shopStrategyList[0].bought_flag == soldOutFlag, false);
}

void ShopGrid::setItem() {
    tabId = 1;
    clearItems();
    if (shopLoader->shopItemMasterList.empty()) shopLoader->setLoadItem(game());
    auto shops = DataService::of(game()).read<UserShop>();
    // A reference, so the sort reorders the loader's own list and the next build starts from that
    // order. If B of A B C D is sold and later C, with a build after each, the list becomes A C D
    // B and then A D C B.
    std::vector<ShopItemMaster>& list = shopLoader->shopItemMasterList;
    sortSoldLast(list, shops, 1);
    // Copied after the sort so that its indices match the tiles.
    shopItemList = list;
    sizeContents(list.size(), 500);
    for (size_t i = 0; i < list.size(); ++i) {
        eng::Node& tile = addTile(static_cast<int>(i), "green_heart", kItemLabel,
                                  bought(shops, 1, list[i].item_id), list[i].star);
        eng::requireChild(tile, "Book").setActive(false);
        eng::requireChild(tile, "Level").setActive(false);
    }
    selectItem(0, !list.empty() && list[0].bought_flag == soldOutFlag, false);
}

void ShopGrid::setSpecial() {
    tabId = 2;
    clearItems();
    if (shopLoader->shopSpecialMasterList.empty()) shopLoader->setLoadSpecial(game());
    auto shops = DataService::of(game()).read<UserShop>();
    std::vector<ShopExtraMaster>& list = shopLoader->shopSpecialMasterList;
    sortSoldLast(list, shops, 2);
    shopSpecialList = list;
    sizeContents(list.size(), 500);
    for (size_t i = 0; i < list.size(); ++i) {
        eng::Node& tile = addTile(static_cast<int>(i), "special", kSpecialLabel,
                                  bought(shops, 2, list[i].item_id), list[i].star);
        eng::requireChild(tile, "Book").setActive(false);
        eng::requireChild(tile, "Level").setActive(false);
    }
    selectItem(0, !list.empty() && list[0].bought_flag == soldOutFlag, false);
}

// Each rebuild ends in selectItem(0, ...), so the selection returns to the first entry.
void ShopGrid::soldRefresh() {
    if (tabId == 0)
        setStrategy();
    else if (tabId == 1)
        setItem();
    else
        setSpecial();
}

void ShopGrid::selectItem(int index, bool isSoldout, bool sound) {
    // The builds select without sound, and the very first selection is silent whatever the caller
    // asks.
    if (sound && !isFirst) shell::playEffect(game(), "s_4");
    isFirst = false;
    selectItemIndex = index;
    refreshSelectedItem();
    setItemDetail(index, isSoldout);
    if (shopBuy) shopBuy->shopLoader = shopLoader;
}

void ShopGrid::refreshSelectedItem() {
    for (eng::Node* tile : tiles()) {
        bool picked = tile->get<ShopTile>()->index == selectItemIndex;
        eng::Color tint = picked ? kSelected : kUnselected;
        tile->setColor(tint);
        if (eng::Node* mark = tile->find("Select")) mark->setActive(picked);
        if (eng::Node* book = tile->find("Book")) book->setColor(tint);
        if (eng::Node* level = tile->find("Level")) level->setColor(tint);
    }
}

size_t ShopGrid::entryCount() const {
    return tabId == 0 ? shopStrategyList.size() : tabId == 1 ? shopItemList.size() : shopSpecialList.size();
}

void ShopGrid::setItemDetail(int index, bool isSoldOut) {
    if (index < 0 || static_cast<size_t>(index) >= entryCount()) {
        shopDetail->setEmpty();
        return;
    }
    if (tabId == 0) {
        const ShopStrategyMaster& row = shopStrategyList[index];
        // Price and star total come from the shop row, the rest from the strategy's own row; a
        // shop row without one throws.
        const StrategyMaster* strategy = SharedTables::of(game()).strategy(row.strategy_id);
        if (!strategy)
            throw std::runtime_error("ShopItemList: strategy " + std::to_string(row.strategy_id) +
                                     " of shop_strategy has no row in strategy_master");
        shopDetail->setStrategyDetail(*strategy, row.cost, isSoldOut, row.star);
    } else if (tabId == 1) {
        shopDetail->setItemDetail(shopItemList[index], isSoldOut);
    } else {
        shopDetail->setSpecialDetail(shopSpecialList[index], isSoldOut);
    }
}

void ShopGrid::buyItem() {
    // On an empty tab selectItemIndex is still 0, so without this test the lookups below would
    // read past the end.
    if (selectItemIndex < 0 || static_cast<size_t>(selectItemIndex) >= entryCount()) return;
    shell::playEffect(game(), "s_1");
    shopBuy->node().setActive(true);
    if (tabId == 0) {
        const ShopStrategyMaster& row = shopStrategyList[selectItemIndex];
        shopBuy->setBuyStrategyConfirm(0, row.item_id, row.strategy_id);
    } else if (tabId == 1) {
        shopBuy->setBuyItemConfirm(1, shopItemList[selectItemIndex].item_id);
    } else {
        shopBuy->setBuySpecialConfirm(2, shopSpecialList[selectItemIndex].item_id);
    }
}
