/*
 * Opens the two-button quit dialog, then turns the pressed button into a sound, an application
 * quit for the right one, and a closed dialog.
 */
#include "shell/QuitQuestion.h"

#include "engine/Game.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"

namespace quitquestion {

void ask(DialogView& dialog, std::function<void(int)> answer) {
    dialog.initDialog(std::move(answer));
    shell::playEffect(dialog.game(), "s_3");
    dialog.setDoubleDialog("アプリを終了しますか？", "いいえ", "はい");
    dialog.show();
}

void answer(DialogView& dialog, eng::Game& game, int button) {
    // Every value other than Right counts as a no, so an unexpected button number never quits.
    if (button == DialogView::DialogButtons::Right) {
        shell::playEffect(game, "s_1");
        game.app().quit();
    } else {
        shell::playEffect(game, "s_2");
    }
    dialog.hide();
}

} // namespace quitquestion
