#include "social/BannerAdvert.h"

#include "engine/Game.h"
#include "persistence/GameSettings.h"

BannerAdvert& BannerAdvert::Instance() {
    eng::Game& g = eng::currentGame();
    if (auto* a = g.object<BannerAdvert>()) return *a;
    return g.setObject(std::make_shared<BannerAdvert>());
}

void BannerAdvert::requestBanner() {
    eng::Game& g = eng::currentGame();
    g.banner().request(GameSettings::of(g).advert_banner_id);
    g.banner().show();
    bannerView = true;
}

void BannerAdvert::bannerHide() {
    if (!bannerView) return;
    eng::currentGame().log().info("Hide");
    eng::currentGame().banner().hide();
}

void BannerAdvert::bannerShow() {
    if (!bannerView) return;
    eng::currentGame().banner().show();
}
