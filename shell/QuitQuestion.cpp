#include "shell/QuitQuestion.h"

#include "engine/Game.h"
#include "shell/MGDialogView.h"
#include "shell/SEListener.h"

namespace quitquestion {

void ask(MGDialogView& dialog, std::function<void(int)> answer) {
    dialog.InitDialog(std::move(answer));
    shell::playEffect(dialog.game(), "s_3");
    dialog.SetDoubleDialog("アプリを終了しますか？", "いいえ", "はい");
    dialog.Show();
}

void answer(MGDialogView& dialog, eng::Game& game, int button) {
    if (button == MGDialogView::DIALOGBUTTONTYPE::RIGHT) {
        shell::playEffect(game, "s_1");
        game.app().quit();
    } else {
        shell::playEffect(game, "s_2");
    }
    dialog.Hide();
}

} // namespace quitquestion
