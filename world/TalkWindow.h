// A stand-alone talk column: given a stage id it loads the area's talk table itself and shows the
// stage's lines in alternating bubbles; tapping it hides it. Nothing in the game opens it on its
// own: a scene that wants one binds a control that passes a stage id to setTalkTip.
//
// Layout: a node with this component (and a button, which closes it) and the child "Scroll"
// (scroll view) / "Contents"; params {"right": template, "left": template} name the bubble
// templates of its scene (default "TalkTipRight" and "TalkTipLeft").
#pragma once

#include "engine/Component.h"
#include "master/TalkMaster.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class TalkWindow : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void awake() override;

    // Shows the talk of `stageId`.
    void setTalkTip(int stageId);
    // Hides the window.
    void onClick();
    // Reads the talk table of the area of `stageId`.
    void loadMaster(int stageId);

    std::vector<TalkMaster> talkMasterList;
    eng::Node* scrollViewContents = nullptr;
    std::string rightTemplate = "TalkTipRight";
    std::string leftTemplate = "TalkTipLeft";

  private:
    std::vector<eng::Node*> bubbles_;
};
