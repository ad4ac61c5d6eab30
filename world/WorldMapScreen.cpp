/*
 * Draws one region of the world map and keeps the player's marker on one of its areas. The region
 * header calls setWorldTip through drawRegion; that places the tiles, counts stars into the shared
 * rows and ends in selectMapTip, which moves the marker. A tap on the marker opens the stage list
 * for worldId and playerId. The map and its panels share the tab bar's back handler, which
 * setBackEvent takes back when the list closes.
 */
#include "world/WorldMapScreen.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Resources.h"
#include "engine/Widgets.h"
#include "master/WorldMaster.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/MusicPlayer.h"
#include "shell/QuitQuestion.h"
#include "shell/TabBar.h"
#include "world/PlayerMarker.h"
#include "world/RegionHeader.h"
#include "world/StageList.h"
#include "world/TalkView.h"
#include "world/WorldCommon.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
// The comparison is strict: a picture exactly 1000 high still counts as small.
constexpr float kBigWorldHeight = 1000;
// Applied on small maps only, where the marker stands this far above its tile's position.
constexpr float kMarkerRaise = 50;
} // namespace

// ---- set-up ----

void WorldMapScreen::configure(const nlohmann::json& params) {
    still_image = params.value("still_image", still_image);
    clear_image = params.value("clear_image", clear_image);
    complete_image = params.value("complete_image", complete_image);
}

void WorldMapScreen::awake() {
    scrollRect = require("MapScroll").get<eng::ScrollView>();
    if (!scrollRect)
        throw std::runtime_error("WorldMapManager: " + node().path() + "/MapScroll is no scroll view");
    scrollViewContents = &require("MapScroll/Contents");
    worldBackground = require("MapScroll/Contents/WorldBackGround").get<eng::Image>();
    if (!worldBackground)
        throw std::runtime_error("WorldMapManager: " + node().path() +
                                 "/MapScroll/Contents/WorldBackGround has no image");
    targetNode = &require("MapScroll/Contents/Target");
    mapTipList.clear();
    // Tiles are collected until the first missing number, so a gap would cut off those after it.
    // MapTip1 lands at index 0, hence the n - 1 in later lookups.
    for (int i = 1;; ++i) {
        eng::Node* n = targetNode->find("MapTip" + std::to_string(i));
        if (!n) break;
        auto* tip = n->get<AreaTile>();
        if (!tip) throw std::runtime_error("WorldMapManager: " + n->path() + " has no MapTip");
        tip->onSelect = [this](int n) { selectMapTip(n); };
        mapTipList.push_back(tip);
    }
    playerMapTip = require("MapScroll/Contents/Target/PlayerMapTip").get<PlayerMarker>();
    if (!playerMapTip) throw std::runtime_error("WorldMapManager: the marker has no PlayerMapTip");
    playerMapTip->onOpen = [this] { selectArea(); };
    presentButton = &require("PresentButton");
    selector_ = node().get<RegionHeader>();
    if (!selector_) throw std::runtime_error("WorldMapManager: " + node().path() + " has no WorldSelector");
    // Set in awake so that the callback is in place when start() asks the header to draw.
    selector_->drawRegion = [this](int region, int currentStage) { setWorldTip(region, currentStage); };
}

// The other panels and the shared widgets live elsewhere in the scene; they all exist once the
// scene has been built.
void WorldMapScreen::bindScene() {
    // stageSelect doubles as the mark that the lookups are done, so every method that needs a
    // panel can call this first at little cost.
    if (stageSelect) return;
    stageSelect = eng::findNamedComponent<StageList>(node(), "StageSelect");
    talkView = eng::findNamedComponent<TalkView>(node(), "TalkView");
    dialog = DialogView::of(node());
    tabBar = TabBar::of(node());
    if (!stageSelect || !talkView || !dialog || !tabBar)
        throw std::runtime_error(
            "WorldMapManager: the scene lacks StageSelect, TalkView, Canvas/Dialog or Canvas/TabBar");
    stageSelect->onClose = [this] { setBackEvent(); };
}

void WorldMapScreen::start() {
    bindScene();
    selector_->showLog();
    // This must come before openArea, which hands the back button to the stage list; in the other
    // order the map would take it back while the list is open.
    setBackEvent();
    shell::playMusic(game(), "b_2");
    openAreaId = StoredValues::of(game()).readEnc(prefkey::Open_Area);
    if (openAreaId != 0) openArea();
    // The rewarded video is offered from the first rest on.
    if (StoredValues::of(game()).readEnc(prefkey::First_Rest) == 0) presentButton->setActive(false);
}

void WorldMapScreen::update(float) {
    eng::Input& in = game().input();
    if (!in.backPressed() || panelShowing()) return; // the stage list and the talk handle their own
    in.consumeBack();
    killButton();
}

bool WorldMapScreen::panelShowing() const {
    // Before bindScene has run the pointers are null, and a panel not yet found counts as closed.
    return (stageSelect && stageSelect->node().activeInHierarchy()) ||
           (talkView && talkView->node().activeInHierarchy());
}

// ---- drawing a region ----

void WorldMapScreen::setWorldTip(int _worldId, int currentStage) {
    bindScene();
    worldId = _worldId;
    std::vector<WorldMaster*> rows = world::regionRows(game(), worldId);

    // The region's picture decides the size of the scrolling map. The map's view starts below
    // the region's title bar, so the content needs no room above the picture for the bar: the
    // picture's top is the view's top when scrolled up, and nothing of it slides under the bar.
    std::string sprite = world::worldAssetSprite(game(), "world_" + std::to_string(worldId));
    if (!sprite.empty()) {
        worldBackground->setSprite(sprite);
        if (auto size = game().resources().spriteSize(sprite)) worldBackground->node().setSize(*size);
    }
    // Read after the sprite step, so the layout follows the new picture when there is one and the
    // size from the scene otherwise.
    eng::Vec2 picture = worldBackground->node().size();
    isBigWorld = picture.y > kBigWorldHeight;
    scrollViewContents->setSize(picture.x, picture.y);
    // Tile positions count from the horizontal middle, and from mid-height on a big map or the
    // bottom edge on a small one. A 640 x 1200 picture puts the target at (320, -600), a 640 x 900
    // one at (320, -900).
    targetNode->setLocalPosition(picture.x / 2, isBigWorld ? -(picture.y / 2) : -picture.y);

    // selectMapTip hides the marker in a region without areas, so each draw has to bring it back.
    playerMapTip->node().setActive(true);
    for (AreaTile* tip : mapTipList)
        tip->node().setActive(false);
    stageNum = 0;

    // A stage id is region * 10000 + area * 100 + stage: 20305 gives region 2 and area 3.
    int currentRegion = currentStage / 10000;
    int currentArea = (currentStage / 100) % 100;
    std::vector<UserStage> records = DataService::of(game()).read<UserStage>();
    for (WorldMaster* row : rows) {
        // Area 203 becomes index 2. With the frontier at 20305, region 2 draws indexes 0 to 2,
        // while region 1 draws all its areas.
        int index = row->world_id % 100 - 1;
        if (index > currentArea - 1 && worldId >= currentRegion) continue; // not reached yet
        if (index < 0 || index >= static_cast<int>(mapTipList.size())) {
            game().log().warning("world map: area " + std::to_string(row->world_id) + " has no tile");
            continue;
        }
        AreaTile* tip = mapTipList[static_cast<size_t>(index)];
        tip->node().setActive(true);
        tip->node().setLocalPosition(static_cast<float>(row->frame_x), static_cast<float>(row->frame_y), 0);

        // The row is shared and outlives this draw, so the sum restarts at zero; otherwise each
        // redraw would add the same ranks again. selectMapTip reads the result for the marker.
        row->user_star = 0;
        for (const UserStage& r : records)
            if (r.StageId / 100 == row->world_id) row->user_star += r.Rank;

        // Full stars win over progress, so even the frontier area can be Complete. Otherwise, at
        // frontier 20305, areas 201 and 202 are Clear and 203 is Still.
        if (row->user_star == row->star)
            tip->setArea(index + 1, row->title, complete_image, AreaState::Complete);
        else if (worldId < currentRegion || index < currentArea - 1)
            tip->setArea(index + 1, row->title, clear_image, AreaState::Clear);
        else
            tip->setArea(index + 1, row->title, still_image, AreaState::Still);
        // selectMapTip takes the drawn tiles to be the first stageNum entries of mapTipList, which
        // holds when area numbers run from 1 without gaps.
        ++stageNum;
    }

    // A stored 20305 selects area 3. Only the area part is used here; the region comes from the
    // caller.
    selectMapTip((StoredValues::of(game()).readEnc(prefkey::User_SelectStage) / 100) % 100);
    // Region 4 draws without a notice, region 5 brings it up on each draw.
    if (worldId > kLastPlayableRegion) confirmButton();
}

void WorldMapScreen::selectMapTip(int n) {
    // Brings back the tile that the previous selection hid under the marker.
    for (int i = 0; i < stageNum; ++i)
        mapTipList[static_cast<size_t>(i)]->node().setActive(true);
    if (stageNum == 0) {
        // A region without areas: nothing to stand on.
        playerMapTip->node().setActive(false);
        return;
    }
    if (n < 1 || n > stageNum) {
        // A selection outside the areas drawn (a save from elsewhere): take the nearest drawn one.
        game().log().warning("world map: area " + std::to_string(n) + " of region " +
                             std::to_string(worldId) + " is not drawn");
        n = std::clamp(n, 1, stageNum);
    }
    playerId = n;
    AreaTile* tip = mapTipList[static_cast<size_t>(n - 1)];
    eng::Vec3 at = tip->node().localPosition();
    playerMapTip->node().setLocalPosition(at.x, at.y + (isBigWorld ? 0 : kMarkerRaise), at.z);

    // Region 2 with n = 3 looks up area 203; a missing row shows as 0 of 0 stars.
    WorldMaster* row = world::areaRow(game(), worldId * 100 + n);
    playerMapTip->setArea(n, tip->areaName, tip->areaImage->sprite(), row ? row->star : 0,
                          row ? row->user_star : 0);
    tip->node().setActive(false); // the marker stands in its place
    // What the marker should not hide: the other tiles, and the areas not reached yet, whose
    // names the region's picture shows at their places.
    std::vector<eng::Vec2> others;
    for (int i = 0; i < stageNum; ++i)
        if (i != n - 1) {
            eng::Vec3 p = mapTipList[static_cast<size_t>(i)]->node().localPosition();
            others.push_back({p.x, p.y});
        }
    for (WorldMaster* area : world::regionRows(game(), worldId))
        if (int index = area->world_id % 100 - 1; index >= stageNum && index != n - 1)
            others.push_back({static_cast<float>(area->frame_x), static_cast<float>(area->frame_y)});
    // The target sits at mid-width, so half the content width is the reach to either side.
    playerMapTip->placePlate(others, scrollViewContents->size().x / 2);

    // The view jumps to a corner instead of centring: a tile at (-120, 80) gives (0, 1), the left
    // end and the top.
    scrollRect->setNormalizedPosition({at.x >= 0 ? 1.0f : 0.0f, at.y >= 0 ? 1.0f : 0.0f});

    // The selection made while the screen opens is silent.
    if (firstSelectArea != 0) shell::playEffect(game(), "s_1");
    firstSelectArea = 1;
}

// ---- the stage list ----

void WorldMapScreen::selectArea() {
    // Regions past the limit have no stages to list; setWorldTip has already shown the notice for
    // them.
    if (worldId > kLastPlayableRegion) return;
    bindScene();
    int areaId = worldId * 100 + playerId;
    stageSelect->node().setActive(true);
    stageSelect->setStageTip(areaId, StoredValues::of(game()).readEnc(prefkey::User_CurrentStage));
    stageSelect->setBackEvent();
    // start() reads this to reopen the list. openArea has no need to write it, as its id came from
    // there.
    StoredValues::of(game()).writeEnc(prefkey::Open_Area, areaId);
    shell::playEffect(game(), "s_3");
}

void WorldMapScreen::openArea() {
    bindScene();
    stageSelect->node().setActive(true);
    int current = StoredValues::of(game()).readEnc(prefkey::User_CurrentStage);
    stageSelect->setBackEvent();
    stageSelect->setStageTip(openAreaId, current);
}

void WorldMapScreen::setBackEvent() {
    bindScene();
    tabBar->isBackButton(false);
    // The empty goBack replaces the handler a closed panel may have left behind.
    tabBar->backEvent = [this] { goBack(); };
}

// ---- dialogs ----

void WorldMapScreen::killButton() {
    bindScene();
    if (panelShowing()) return;
    quitquestion::ask(*dialog, [this](int button) { confirmKill(button); });
}

void WorldMapScreen::confirmKill(int button) {
    quitquestion::answer(*dialog, game(), button);
}

void WorldMapScreen::confirmButton() {
    bindScene();
    dialog->initDialog([this](int button) { closeRewardedAd(button); });
    shell::playEffect(game(), "s_3");
    dialog->setSingleDialog("ここから先は\n<color=#FACC2E>アップデートをまっててね！</color>", "はい！");
    dialog->show();
}

// The dialog has a single button, so which one was pressed does not matter.
void WorldMapScreen::closeRewardedAd(int) {
    shell::playEffect(game(), "s_1");
    dialog->hide();
}
