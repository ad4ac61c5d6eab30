// The quit question the world map and the battle ask on the back key: "アプリを終了しますか？"
// with "いいえ" (left) and "はい" (right). Each screen keeps its own killButton / confirmKill and
// hands the dialog to these two.
#pragma once

#include <functional>

namespace eng {
class Game;
}
class DialogView;

namespace quitquestion {

// Plays "s_3" and opens the two-button dialog; its answer goes to `answer` (the screen's confirmKill).
void ask(DialogView& dialog, std::function<void(int)> answer);
// The right button plays "s_1" and quits the application, any other plays "s_2"; the dialog closes.
void answer(DialogView& dialog, eng::Game& game, int button);

} // namespace quitquestion
