/*
 * Ties each component class to the name by which layout files ask for it. Several names differ
 * from their class, such as "MovieAd" for RewardedVideoButton, so renaming a class must leave its
 * string unchanged.
 */
#include "social/SocialComponents.h"

#include "engine/Scene.h"
#include "social/BattleShareButton.h"
#include "social/RewardedVideoButton.h"
#include "social/RewardedVideoCountdown.h"
#include "social/ScreenCapture.h"
#include "social/ShareFlow.h"
#include "social/StandbyShareButton.h"

void registerSocialComponents(eng::ComponentRegistry& registry) {
    registry.add<ShareFlow>("TwitterPost");
    registry.add<BattleShareButton>("BattleTweetButton");
    registry.add<StandbyShareButton>("StandbyTweetButton");
    registry.add<ScreenCapture>("ScreenCapture");
    registry.add<RewardedVideoButton>("MovieAd");
    registry.add<RewardedVideoCountdown>("MovieAdTimer");
}
