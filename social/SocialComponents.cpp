#include "social/SocialComponents.h"

#include "engine/Scene.h"
#include "social/BattleTweetButton.h"
#include "social/MovieAd.h"
#include "social/MovieAdTimer.h"
#include "social/ScreenCapture.h"
#include "social/StandbyTweetButton.h"
#include "social/TwitterPost.h"

void registerSocialComponents(eng::ComponentRegistry& registry) {
    registry.add<TwitterPost>("TwitterPost");
    registry.add<BattleTweetButton>("BattleTweetButton");
    registry.add<StandbyTweetButton>("StandbyTweetButton");
    registry.add<ScreenCapture>("ScreenCapture");
    registry.add<MovieAd>("MovieAd");
    registry.add<MovieAdTimer>("MovieAdTimer");
}
