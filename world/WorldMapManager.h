// The world map ("WorldScene", object "WorldSelect"): one region at a time as a picture with a
// tile per area the player has reached, the player's marker on the selected area, and the stage
// list of that area when the marker is tapped. Which areas are open follows from
// User_CurrentStage alone; which region and area are shown from User_SelectStage. On entering it
// reopens the stage list (Open_Area) and the talk (Open_Stage) that were open when the game was
// left. The back key asks whether to quit, unless the stage list or the talk handles it.
//
// Layout, below "WorldSelect" (which also carries WorldSelector):
//   MapScroll (scroll view) / Contents / WorldBackGround (image), Target / MapTip1 .. MapTip9,
//   Target / PlayerMapTip, PresentButton; the panels "StageSelect" and "TalkView" and the prefabs
//   "Dialog" and "TabBar" are found in the scene.
#pragma once

#include "engine/Component.h"
#include "world/MapTip.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {
class Image;
class ScrollView;
} // namespace eng
class MGDialogView;
class MGTabBar;
class PlayerMapTip;
class StageSelectManager;
class TalkViewManager;
class WorldSelector;

class WorldMapManager : public eng::Component {
  public:
    // Regions beyond this one are drawn but hold no stages yet.
    static constexpr int kLastPlayableRegion = 4;

    void configure(const nlohmann::json& params) override;
    void awake() override;
    void start() override;
    void update(float dt) override;

    // Draws region `_worldId` for the progress frontier `currentStage`.
    void SetWorldTip(int _worldId, int currentStage);
    // Selects the tile of area number `n` (1-based within the region).
    void SelectMapTip(int n);
    // Opens the stage list of the selected area (the marker was tapped).
    void SelectArea();
    // Reopens the stage list of openAreaId.
    void OpenArea();
    // Hides the tab bar's back button; the stage list calls it when it closes.
    void SetBackEvent();
    void BackEvent() {}
    // The quit question (back key).
    void KillButton();
    void ConfirmKill(int button);
    // The notice that further regions come with an update.
    void ConfirmButton();
    void CloseRewardedAd(int button);

    // Whether the stage list or the talk view is open.
    bool panelShowing() const;

    int worldId = 1;
    int playerId = 1;
    int stageNum = 0;
    std::vector<MapTip*> mapTipList;
    bool isBigWorld = false;
    int openAreaId = 0;
    int firstSelectArea = 0;
    std::string still_image = "World/tile_still";
    std::string clear_image = "World/tile_clear";
    std::string complete_image = "World/tile_complete";

    PlayerMapTip* playerMapTip = nullptr;
    eng::Image* worldBackGround = nullptr;
    eng::Node* scrollViewContents = nullptr;
    eng::Node* targetNode = nullptr;
    eng::ScrollView* scrollRect = nullptr;
    MGDialogView* dialog = nullptr;
    eng::Node* presentButton = nullptr;
    StageSelectManager* stageSelect = nullptr;
    TalkViewManager* talkView = nullptr;
    MGTabBar* Tabbar = nullptr;

  private:
    void bindScene();
    WorldSelector* selector_ = nullptr;
};
