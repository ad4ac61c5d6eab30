// The quit question the world map and the battle ask on the back key: "アプリを終了しますか？"
// with "いいえ" (left) and "はい" (right). Each screen keeps its own KillButton / ConfirmKill and
// hands the dialog to these two.
#pragma once

#include <functional>

namespace eng {
class Game;
}
class MGDialogView;

namespace quitquestion {

// Plays "s_3" and opens the two-button dialog; its answer goes to `answer` (the screen's ConfirmKill).
void ask(MGDialogView& dialog, std::function<void(int)> answer);
// The right button plays "s_1" and quits the application, any other plays "s_2"; the dialog closes.
void answer(MGDialogView& dialog, eng::Game& game, int button);

} // namespace quitquestion
