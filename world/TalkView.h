// The talk before a sortie (object "TalkView" of the world map scene): the stage's tile at the top
// and the characters' lines about it below, in alternating bubbles. Its start button stores the
// stage as User_ActiveStage and opens the standby screen; back returns to the stage list.
//
// Layout, below "TalkView": "StageTip" (StageTile), "Scroll" (scroll view) / "Contents",
// "StartButton" (button). The scene templates "TalkTipRight" and "TalkTipLeft" make the bubbles.
// The panel starts hidden; the stage list shows it.
#pragma once

#include "engine/Component.h"
#include "master/TalkMaster.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {
class ScrollView;
}
class TabBar;
class StageTile;

class TalkView : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void awake() override;
    void update(float dt) override;

    // Shows a stage and its lines (the stage list calls it).
    void setStageTip(int stageId, const std::string& title, const std::vector<int>& weakList, int rank);
    // Makes the tab bar's back button return to the stage list.
    void setBackEvent();
    // Returns to the stage list.
    void goBack();
    // The start button: leaves for the standby screen.
    void onClick();

    int id = 0;
    std::vector<TalkMaster> talkMasterList;
    StageTile* stageTip = nullptr;
    eng::Node* scrollViewContents = nullptr;
    eng::ScrollView* scrollRect = nullptr;
    std::string rightTemplate = "TalkTipRight";
    std::string leftTemplate = "TalkTipLeft";
    // Told when the talk closes for the stage list (set by the stage list).
    std::function<void()> onBack;
    TabBar* tabBar = nullptr;

  private:
    void bindScene();
    void clearBubbles();
    std::vector<eng::Node*> bubbles_;
    bool starting_ = false;
};
