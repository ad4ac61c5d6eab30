#include "shell/QuitQuestion.h"

#include "engine/Game.h"
#include "shell/MGDialogView.h"
#include "shell/SEListener.h"

namespace quitquestion {

namespace {
void playSE(const char* id) {
    if (SEListener* se = SEListener::Instance()) se->playSE(id);
}
} // namespace

void ask(MGDialogView& dialog, std::function<void(int)> answer) {
    dialog.InitDialog(std::move(answer));
    playSE("s_3");
    dialog.SetDoubleDialog("アプリを終了しますか？", "いいえ", "はい");
    dialog.Show();
}

void answer(MGDialogView& dialog, eng::Game& game, int button) {
    if (button == MGDialogView::DIALOGBUTTONTYPE::RIGHT) {
        playSE("s_1");
        game.app().quit();
    } else {
        playSE("s_2");
    }
    dialog.Hide();
}

} // namespace quitquestion
