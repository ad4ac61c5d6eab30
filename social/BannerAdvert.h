// The banner advert: one per game, requested once at start-up, hidden while a story or the
// opening plays:  BannerAdvert::of(game()).requestBanner();  BannerAdvert::of(game()).bannerHide();
#pragma once

namespace eng {
class Game;
}

class BannerAdvert {
  public:
    // The banner of `game`, made on first use.
    static BannerAdvert& of(eng::Game& game);
    explicit BannerAdvert(eng::Game& game) : game_(game) {}
    void requestBanner();
    void bannerHide();
    void bannerShow();
    bool requested() const { return bannerView; }

  private:
    eng::Game& game_;
    bool bannerView = false;
};
