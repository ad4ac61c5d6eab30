/*
 * Requests the current game's banner and then hides or shows it, with one flag recording that a
 * request was made.
 */
#include "social/AdMob.h"

#include "engine/Game.h"
#include "persistence/GameSettings.h"

AdMob& AdMob::Instance() {
    eng::Game& g = eng::currentGame();
    if (auto* a = g.object<AdMob>()) return *a;
    return g.setObject(std::make_shared<AdMob>());
}

void AdMob::RequestBanner() {
    eng::Game& g = eng::currentGame();
    g.banner().request(GameSettings::of(g).advert_banner_id);
    g.banner().show();
    bannerView = true;
}

void AdMob::BannerHide() {
    // Does nothing before a request; the flag stays set after hiding, so BannerShow() works later.
    if (!bannerView) return;
    eng::currentGame().log().info("Hide");
    eng::currentGame().banner().hide();
}

void AdMob::BannerShow() {
    if (!bannerView) return;
    eng::currentGame().banner().show();
}
