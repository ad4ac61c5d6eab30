// The world map ("WorldScene", object "WorldSelect"): one region at a time as a picture with a
// tile per area the player has reached, the player's marker on the selected area, and the stage
// list of that area when the marker is tapped. Which areas are open follows from
// User_CurrentStage alone; which region and area are shown from User_SelectStage. On entering it
// reopens the stage list (Open_Area) and the talk (Open_Stage) that were open when the game was
// left. The back key asks whether to quit, unless the stage list or the talk handles it.
//
// Layout, below "WorldSelect" (which also carries RegionHeader):
//   MapScroll (scroll view) / Contents / WorldBackGround (image), Target / MapTip1 .. MapTip9,
//   Target / PlayerMarker, PresentButton; the panels "StageSelect" and "TalkView" and the prefabs
//   "Dialog" and "TabBar" are found in the scene.
#pragma once

#include "engine/Component.h"
#include "world/AreaTile.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {
class Image;
class ScrollView;
} // namespace eng
class DialogView;
class TabBar;
class PlayerMarker;
class StageList;
class TalkView;
class RegionHeader;

class WorldMapScreen : public eng::Component {
  public:
    // Regions beyond this one are drawn but hold no stages yet.
    static constexpr int kLastPlayableRegion = 4;

    void configure(const nlohmann::json& params) override;
    void awake() override;
    void start() override;
    void update(float dt) override;

    // Draws region `_worldId` for the progress frontier `currentStage`.
    void setWorldTip(int _worldId, int currentStage);
    // Selects the tile of area number `n` (1-based within the region).
    void selectMapTip(int n);
    // Opens the stage list of the selected area (the marker was tapped).
    void selectArea();
    // Reopens the stage list of openAreaId.
    void openArea();
    // Hides the tab bar's back button; the stage list calls it when it closes.
    void setBackEvent();
    void goBack() {}
    // The quit question (back key).
    void killButton();
    void confirmKill(int button);
    // The notice that further regions come with an update.
    void confirmButton();
    void closeRewardedAd(int button);

    // Whether the stage list or the talk view is open.
    bool panelShowing() const;

    int worldId = 1;
    int playerId = 1;
    int stageNum = 0;
    std::vector<AreaTile*> mapTipList;
    bool isBigWorld = false;
    int openAreaId = 0;
    int firstSelectArea = 0;
    std::string still_image = "World/tile_still";
    std::string clear_image = "World/tile_clear";
    std::string complete_image = "World/tile_complete";

    PlayerMarker* playerMapTip = nullptr;
    eng::Image* worldBackground = nullptr;
    eng::Node* scrollViewContents = nullptr;
    eng::Node* targetNode = nullptr;
    eng::ScrollView* scrollRect = nullptr;
    DialogView* dialog = nullptr;
    eng::Node* presentButton = nullptr;
    StageList* stageSelect = nullptr;
    TalkView* talkView = nullptr;
    TabBar* tabBar = nullptr;

  private:
    void bindScene();
    RegionHeader* selector_ = nullptr;
};
