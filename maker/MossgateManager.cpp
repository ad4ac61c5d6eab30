/*
 * Runs the page's buttons, its link questions and its choice of music. awake() connects each
 * button to an open method; start() finds the profile page and the dialog, then settles the music.
 * A link goes from its open method to the dialog, from there to the matching answer method, and on
 * button 1 to openAddress(). Opening a character activates the page, then fills it, then claims
 * the back action.
 */
#include "maker/MossgateManager.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "maker/MossgateCharacterManager.h"
#include "shell/BGMListener.h"
#include "shell/MGDialogView.h"
#include "shell/SEListener.h"

namespace {

// A sortie's music (battle, boss or "b_12") keeps playing on this page; anything else gives way
// to "b_2".
void applyMusicRule() {
    BGMListener* bgm = BGMListener::Instance();
    if (!bgm) return;
    std::string playing = bgm->currentBGM();
    // These are substring tests, so "b_12" may stand anywhere in the name. "b_1" does not match
    // and gives way to "b_2", whereas "b_120" would match and keep playing.
    bool sortie = playing.find("battle") != std::string::npos || playing.find("boss") != std::string::npos ||
                  playing.find("b_12") != std::string::npos;
    if (!playing.empty() && sortie) return;
    bgm->changeBGM("b_2", true);
}

} // namespace

void MossgateManager::awake() {
    for (int id = 1; id <= 5; ++id)
        if (auto* b = require("Characters/Character" + std::to_string(id)).get<eng::Button>())
            b->addListener([this, id] { OpenCharacterDetail(id); });
    if (auto* b = require("ApplicationButton").get<eng::Button>())
        b->addListener([this] { OpenApplication(); });
    for (int tag = 0; tag <= 1; ++tag)
        if (auto* b = require("AccountButton" + std::to_string(tag)).get<eng::Button>())
            b->addListener([this, tag] { OpenTwitterAccount(tag); });
}

void MossgateManager::start() {
    // The profile page is a sibling of this node, so it is searched for from the parent.
    eng::Node* canvas = node().parent();
    if (canvas) CharacterDetail = canvas->find("CharacterDetail");
    Dialog = MGDialogView::Of(node());
    applyMusicRule();
}

void MossgateManager::OpenCharacterDetail(int id) {
    shell::playEffect(game(), "s_1");
    if (!CharacterDetail) return;
    // The node is switched on even if it has no profile component; in that case nothing is filled
    // in and no back action is set.
    CharacterDetail->setActive(true);
    if (auto* page = CharacterDetail->get<MossgateCharacterManager>()) {
        page->SetCharacter(id);
        page->SetBackEvent();
    }
}

void MossgateManager::OpenApplication() {
    shell::playEffect(game(), "s_3");
    if (!Dialog) return;
    Dialog->SetDoubleDialog(applicationQuestion, "いいえ", "はい");
    Dialog->InitDialog([this](int button) { mossgateApplication(button); });
    Dialog->Show();
}

// Button 1 accepts and 2 declines; any other number just hides the dialog without a sound.
void MossgateManager::mossgateApplication(int button) {
    if (button == 1) { // right
        shell::playEffect(game(), "s_1");
        openAddress(game().settings().store_url, "store_url");
    } else if (button == 2) { // left
        shell::playEffect(game(), "s_2");
    }
    if (Dialog) Dialog->Hide();
}

void MossgateManager::OpenTwitterAccount(int tag) {
    shell::playEffect(game(), "s_3");
    // Kept for mossgateTwitter(), which picks the address by it. A tag other than 0 or 1 sets no
    // question here and opens nothing there.
    openTag = tag;
    if (!Dialog) return;
    if (tag == 0) Dialog->SetDoubleDialog("もすげーとぱーてぃ\nに飛びますか？", "いいえ", "はい");
    if (tag == 1) Dialog->SetDoubleDialog("もすげーと情報局\nに飛びますか？", "いいえ", "はい");
    Dialog->InitDialog([this](int button) { mossgateTwitter(button); });
    Dialog->Show();
}

void MossgateManager::mossgateTwitter(int button) {
    if (button == 1) {
        shell::playEffect(game(), "s_1");
        const auto& s = game().settings();
        if (openTag == 0) openAddress(s.main_account_url, "main_account_url");
        if (openTag == 1) openAddress(s.info_account_url, "info_account_url");
    } else if (button == 2) {
        shell::playEffect(game(), "s_2");
    }
    if (Dialog) Dialog->Hide();
}

void MossgateManager::openAddress(const std::string& url, const char* what) {
    if (url.rfind("https://", 0) != 0) {
        // The warning names the setting rather than its value, which tells the maintainer which
        // entry to correct.
        game().log().warning(std::string("maker page: the setting ") + what + " is not an https address");
        return;
    }
    game().app().openUrl(url);
}
