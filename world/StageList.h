// The stage list of one area (object "StageSelect" of the world map scene): the stages the player
// has reached, newest first, each a StageTile with its stars and the weak attributes known so far.
// A stage listed for the first time gets its stage record here (weaknesses hidden, except on the
// first two areas, whose stages show them from the start). Tapping a tile opens its talk.
// Open_Stage holds the stage whose talk is open, so that it reopens after a restart.
//
// Layout, below "StageSelect": "Scroll" (scroll view) / "Contents"; optional "AreaTitle" (text, anywhere
// below). The scene template "StageTipItem" (a button with StageTile) makes the tiles. The panel starts
// hidden; the world map shows it.
#pragma once

#include "engine/Component.h"
#include "master/StageMaster.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {
class ScrollView;
class Text;
} // namespace eng
class TabBar;
class StageTile;
class TalkView;

class StageList : public eng::Component {
  public:
    static constexpr const char* stageMasterPath = "Master/StageMaster/stage_master_";
    // Tiles stand 320 px apart from 200 px below the top of the list.
    static constexpr float kTileTop = 200;
    static constexpr float kTileStep = 320;

    void configure(const nlohmann::json& params) override;
    void awake() override;
    void update(float dt) override;

    // Fills the list with the reached stages of area `areaId` for the frontier `currentStage`.
    void setStageTip(int areaId, int currentStage);
    // Shows the tab bar's back button and makes it close this list.
    void setBackEvent();
    // Closes the list.
    void goBack();
    // Opens the talk of a stage (a tile was tapped).
    void selectStage(int stageId, const std::string& title, const std::vector<int>& weakList, int rank);
    // Taps the tile of openStageId, if it is listed.
    void openStage();

    int worldId = 1;
    int pastWorld = 0;
    std::vector<StageMaster> stageMasterList;
    std::vector<StageTile*> stageTipList;
    int openStageId = 0;

    std::string tileTemplate = "StageTipItem";
    eng::Node* scrollViewContents = nullptr;
    eng::ScrollView* scrollRect = nullptr;
    eng::Text* areaTitle = nullptr;
    TalkView* talkView = nullptr;
    TabBar* tabBar = nullptr;
    // Told when the list closes (the world map takes the back button again).
    std::function<void()> onClose;

  private:
    void bindScene();
    void clearTiles();
};
