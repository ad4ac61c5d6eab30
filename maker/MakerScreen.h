// The maker page: a button per character (ids 1 to 5) that opens its profile page, a link to
// the maker's other app in the app store and links to the maker's two social accounts. Every
// link asks first in the two-button dialog; the addresses are the build's settings and open only
// as https addresses.
//
// Sits on "Canvas/Mossgate" with the children "Characters/Character1".."Character5",
// "ApplicationButton", "AccountButton0", "AccountButton1"; the profile page is
// "Canvas/CharacterDetail" and the dialog "Canvas/Dialog".
#pragma once

#include "engine/Component.h"

#include <string>

class DialogView;

class MakerScreen : public eng::Component {
  public:
    static constexpr const char* applicationQuestion = "もすげーとの べつのアプリ\nを見にいきますか？";

    void awake() override;
    void start() override;

    void openCharacterDetail(int id);
    void openApplication();
    void mossgateApplication(int button);
    void openTwitterAccount(int tag);
    void mossgateTwitter(int button);

    eng::Node* characterDetail = nullptr;
    DialogView* dialogView = nullptr;
    int openTag = 0;

  private:
    // Opens a setting's address when it is an https address; logs and does nothing otherwise.
    void openAddress(const std::string& url, const char* what);
};
