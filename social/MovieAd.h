// The world map's rewarded-video button: a finished video restores motivation to its ceiling and
// starts a 10-minute cool-down. Put MovieAd and MovieAdTimer on the button node:
//   {"name": "MovieButton", "button": {}, "components": ["MovieAd", "MovieAdTimer"], "children": [
//     {"name": "Plate", "children": [{"name": "Text", "text": {...}}]}]}
// The scene has the header and the shared dialog.
#pragma once

#include "engine/Component.h"
#include "engine/Services.h"
#include "social/MovieAdTimer.h"

class MGDialogView;
class MGHeadder;

class MovieAd : public eng::Component {
  public:
    void awake() override;
    void start() override;
    void ConfirmButton();
    void ShowRewardedAd(int button);
    void CloseRewardedAd(int button);
    // failed (0), skipped (1) or finished (2)
    void HandleShowResult(int result);
    void HandleShowResult(eng::VideoResult result);

    static constexpr const char* placement = "rewardedVideo";
    MGHeadder* headder = nullptr;
    MovieAdTimer* timer = nullptr;
    MGDialogView* dialog = nullptr;
};
