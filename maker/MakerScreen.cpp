/*
 * Wires the page's buttons and carries each link through a question to its answer. awake()
 * attaches the listeners; start() finds the profile page and the dialog beside this node. An open
 * method fills the dialog and hands it a callback, which opens the address on button 1 and hides
 * the dialog after any answer. For the accounts, openTag carries the choice from the question to
 * the answer.
 */
#include "maker/MakerScreen.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "maker/CharacterProfile.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/MusicPlayer.h"

void MakerScreen::awake() {
    // The id is captured by value, since the loop variable is gone by the time a button is
    // pressed.
    for (int id = 1; id <= 5; ++id)
        if (auto* b = require("Characters/Character" + std::to_string(id)).get<eng::Button>())
            b->addListener([this, id] { openCharacterDetail(id); });
    if (auto* b = require("ApplicationButton").get<eng::Button>())
        b->addListener([this] { openApplication(); });
    for (int tag = 0; tag <= 1; ++tag)
        if (auto* b = require("AccountButton" + std::to_string(tag)).get<eng::Button>())
            b->addListener([this, tag] { openTwitterAccount(tag); });
}

void MakerScreen::start() {
    eng::Node* canvas = node().parent();
    // Without a parent, characterDetail stays null and a character button only plays its sound.
    if (canvas) characterDetail = canvas->find("CharacterDetail");
    dialogView = DialogView::of(node());
    shell::playUnlessSortieMusic(game(), "b_2");
}

void MakerScreen::openCharacterDetail(int id) {
    shell::playEffect(game(), "s_1");
    if (!characterDetail) return;
    characterDetail->setActive(true);
    if (auto* page = characterDetail->get<CharacterProfile>()) {
        page->setCharacter(id);
        page->setBackEvent();
    }
}

void MakerScreen::openApplication() {
    shell::playEffect(game(), "s_3");
    if (!dialogView) return;
    // The first label belongs to the left button (answer 2), the second to the right one (answer
    // 1), so swapping the labels would reverse the meaning of the answers.
    dialogView->setDoubleDialog(applicationQuestion, "いいえ", "はい");
    dialogView->initDialog([this](int button) { mossgateApplication(button); });
    dialogView->show();
}

void MakerScreen::mossgateApplication(int button) {
    if (button == 1) { // right
        shell::playEffect(game(), "s_1");
        openAddress(game().settings().store_url, "store_url");
    } else if (button == 2) { // left
        shell::playEffect(game(), "s_2");
    }
    if (dialogView) dialogView->hide();
}

void MakerScreen::openTwitterAccount(int tag) {
    shell::playEffect(game(), "s_3");
    // Stored before the dialog opens because the callback receives only the button number, not the
    // account.
    openTag = tag;
    if (!dialogView) return;
    if (tag == 0) dialogView->setDoubleDialog("もすげーとぱーてぃ\nに飛びますか？", "いいえ", "はい");
    if (tag == 1) dialogView->setDoubleDialog("もすげーと情報局\nに飛びますか？", "いいえ", "はい");
    dialogView->initDialog([this](int button) { mossgateTwitter(button); });
    dialogView->show();
}

void MakerScreen::mossgateTwitter(int button) {
    if (button == 1) {
        shell::playEffect(game(), "s_1");
        const auto& s = game().settings();
        if (openTag == 0) openAddress(s.main_account_url, "main_account_url");
        if (openTag == 1) openAddress(s.info_account_url, "info_account_url");
    } else if (button == 2) {
        shell::playEffect(game(), "s_2");
    }
    if (dialogView) dialogView->hide();
}

void MakerScreen::openAddress(const std::string& url, const char* what) {
    if (url.rfind("https://", 0) != 0) {
        game().log().warning(std::string("maker page: the setting ") + what + " is not an https address");
        return;
    }
    game().app().openUrl(url);
}
