// The standby screen's share button: +10 success rate (Tweet_Arm) once per visit. Put it on the
// button node with a child "Plate" (with "Text"). The standby screen fills `tweetString` and sets
// `onRateChanged` to recompute and show its success rate (its setBattleLogic).
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"

#include <functional>
#include <string>

class DialogView;

class StandbyShareButton : public eng::Component {
  public:
    void start() override;
    void twitterStandbyPost();
    void tweetStandbyReward();
    void closeRewardedAd(int button);
    // Waits 0.2 s and does nothing else (kept for its callers-to-be).
    void standbyPost();

    std::string tweetString;
    DialogView* dialog = nullptr;
    bool firstTweet = true;
    eng::Node* plateView = nullptr;
    eng::TweenPtr tween;
    std::function<void()> onRateChanged; // the standby screen's setBattleLogic
    int tutorialId = 1;
};
