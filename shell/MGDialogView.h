// The modal dialog box with one or two buttons. A scene includes the shared tree (hidden until
// used) under its "Canvas":
//   {"prefab": "Dialog"}
// and a screen uses it like this (left is the first label, right the second; the callback gets
// DIALOGBUTTONTYPE::SINGLE (0), RIGHT (1) or LEFT (2); the dialog never hides itself):
//   auto* dlg = MGDialogView::Of(node());
//   dlg->InitDialog([this, dlg](int button) {
//       dlg->Hide();
//       if (button == MGDialogView::DIALOGBUTTONTYPE::RIGHT) quit();
//   });
//   dlg->SetDoubleDialog("ゲームをおわりますか？", "いいえ", "はい");
//   dlg->Show();
//
// Nodes under "Dialog": "Shade" (swallows taps), "Window/MessageText", "Window/SingleUI/
// SingleButton/Text", "Window/DoubleUI/LeftButton/Text", "Window/DoubleUI/RightButton/Text".
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class Text;
} // namespace eng

class MGDialogView : public eng::Component {
  public:
    struct DIALOGTYPE {
        enum : int { SINGLE = 0, DOUBLE = 1 };
    };
    struct DIALOGBUTTONTYPE {
        enum : int { SINGLE = 0, RIGHT = 1, LEFT = 2 };
    };
    using DialogAction = std::function<void(int)>;

    void awake() override;

    void InitDialog(DialogAction _callback) { callback = std::move(_callback); }
    void SetSingleDialog(const std::string& text, const std::string& buttonText);
    void SetDoubleDialog(const std::string& text, const std::string& leftText, const std::string& rightText);
    void SingleAction();
    void RightAction();
    void LeftAction();

    // Shows or hides the dialog's node (callers show it after setting it up).
    void Show();
    void Hide();
    bool shown() const;

    eng::Text* MessageText = nullptr;
    eng::Node* SingleUI = nullptr;
    eng::Button* SingleButton = nullptr;
    eng::Node* DoubleUI = nullptr;
    eng::Button* RightButton = nullptr;
    eng::Button* LeftButton = nullptr;
    DialogAction callback;

    // The dialog of the scene that holds `anyNode` ("Canvas/Dialog"); nothing if none.
    static MGDialogView* Of(const eng::Node& anyNode);

  private:
    void fire(int button);
};
