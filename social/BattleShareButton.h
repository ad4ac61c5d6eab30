// The battle screen's share button: doubles the sortie's coins (Tweet_Coin) or raises the rest's
// recovery by 30 (Tweet_Rest), once per visit. Put it on the button node:
//   {"name": "TweetButton", "button": {}, "components": ["BattleTweetButton"], "children": [
//     {"name": "Image", "image": {...}}, {"name": "Plate", "children": [{"name": "Text", "text": {...}}]}]}
// The battle manager hands over the sortie's stage with setStage(); the scene has the shared dialog.
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"
#include "master/StageMaster.h"

#include <optional>

class DialogView;

class BattleShareButton : public eng::Component {
  public:
    void start() override;
    void setStage(const StageMaster& stage) { stageMaster = stage; }

    void twitterBattlePost();
    bool isRest() const;
    void tweetBattleReward();
    void tweetRestReward();
    void closeRewardedAd(int button);
    void battlePost();
    void restPost();

    DialogView* dialog = nullptr;
    bool firstTweet = true;
    std::optional<StageMaster> stageMaster;
    eng::Node* plateView = nullptr;
    eng::TweenPtr tween;

  private:
    void reward(const char* key, const char* plateText, const char* dialogText);
    void setPlateText(const std::string& text);
};
