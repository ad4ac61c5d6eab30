/*
 * Ties the banner's request, hiding and showing to the game given at construction, not to
 * whichever game is current.
 */
#include "social/BannerAdvert.h"

#include "engine/Game.h"
#include "persistence/GameSettings.h"

BannerAdvert& BannerAdvert::of(eng::Game& game) {
    if (auto* a = game.object<BannerAdvert>()) return *a;
    return game.setObject(std::make_shared<BannerAdvert>(game));
}

void BannerAdvert::requestBanner() {
    game_.banner().request(GameSettings::of(game_).advert_banner_id);
    game_.banner().show();
    bannerView = true;
}

void BannerAdvert::bannerHide() {
    if (!bannerView) return;
    game_.log().info("Hide");
    game_.banner().hide();
}

void BannerAdvert::bannerShow() {
    // Before requestBanner() has run there is no advert to bring back.
    if (!bannerView) return;
    game_.banner().show();
}
