// The banner advert: one per game, requested once at start-up, hidden while a story or the
// opening plays:  AdMob::Instance().RequestBanner();  AdMob::Instance().BannerHide();
#pragma once

class AdMob {
  public:
    // Created on first use, then always the same (per running game).
    static AdMob& Instance();
    void RequestBanner();
    void BannerHide();
    void BannerShow();
    bool requested() const { return bannerView; }

  private:
    bool bannerView = false;
};
