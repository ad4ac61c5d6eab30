// The modal dialog box with one or two buttons. A scene includes the shared tree (hidden until
// used) under its "Canvas":
//   {"prefab": "Dialog"}
// and a screen uses it like this (left is the first label, right the second; the callback gets
// DialogButtons::Single (0), Right (1) or Left (2); the dialog never hides itself):
//   auto* dlg = DialogView::of(node());
//   dlg->initDialog([this, dlg](int button) {
//       dlg->hide();
//       if (button == DialogView::DialogButtons::Right) quit();
//   });
//   dlg->setDoubleDialog("ゲームをおわりますか？", "いいえ", "はい");
//   dlg->show();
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

class DialogView : public eng::Component {
  public:
    struct DialogType {
        enum : int { Single = 0, Double = 1 };
    };
    struct DialogButtons {
        enum : int { Single = 0, Right = 1, Left = 2 };
    };
    using DialogAction = std::function<void(int)>;

    void awake() override;

    void initDialog(DialogAction _callback) { callback = std::move(_callback); }
    void setSingleDialog(const std::string& text, const std::string& buttonText);
    void setDoubleDialog(const std::string& text, const std::string& leftText, const std::string& rightText);
    void singleAction();
    void rightAction();
    void leftAction();

    // Shows or hides the dialog's node (callers show it after setting it up).
    void show();
    void hide();
    bool shown() const;

    eng::Text* messageText = nullptr;
    eng::Node* singleUI = nullptr;
    eng::Button* singleButton = nullptr;
    eng::Node* doubleUI = nullptr;
    eng::Button* rightButton = nullptr;
    eng::Button* leftButton = nullptr;
    DialogAction callback;

    // The dialog of the scene that holds `anyNode` ("Canvas/Dialog"); nothing if none.
    static DialogView* of(const eng::Node& anyNode);

  private:
    void fire(int button);
};
