// The banner advert: one per game, requested once at start-up, hidden while a story or the
// opening plays:  BannerAdvert::Instance().requestBanner();  BannerAdvert::Instance().bannerHide();
#pragma once

class BannerAdvert {
  public:
    // Created on first use, then always the same (per running game).
    static BannerAdvert& Instance();
    void requestBanner();
    void bannerHide();
    void bannerShow();
    bool requested() const { return bannerView; }

  private:
    bool bannerView = false;
};
