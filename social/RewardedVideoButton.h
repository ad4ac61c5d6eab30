// The world map's rewarded-video button: a finished video restores motivation to its ceiling and
// starts a 10-minute cool-down. Put RewardedVideoButton and RewardedVideoCountdown on the button node:
//   {"name": "MovieButton", "button": {}, "components": ["MovieAd", "MovieAdTimer"], "children": [
//     {"name": "Plate", "children": [{"name": "Text", "text": {...}}]}]}
// The scene has the header and the shared dialog.
#pragma once

#include "engine/Component.h"
#include "engine/Services.h"
#include "social/RewardedVideoCountdown.h"

class DialogView;
class HeaderBar;

class RewardedVideoButton : public eng::Component {
  public:
    void awake() override;
    void start() override;
    void confirmButton();
    void showRewardedAd(int button);
    void closeRewardedAd(int button);
    // failed (0), skipped (1) or finished (2)
    void handleShowResult(int result);
    void handleShowResult(eng::VideoResult result);

    static constexpr const char* placement = "rewardedVideo";
    HeaderBar* headerBar = nullptr;
    RewardedVideoCountdown* timer = nullptr;
    DialogView* dialog = nullptr;
};
