// Replaces every listener of a button with one callback (for buttons re-used with new actions).
//   ButtonSetListener::SetListener(*button, [this] { open(); });
#pragma once

#include <functional>

namespace eng {
class Button;
}

class ButtonSetListener {
  public:
    static void SetListener(eng::Button& self, std::function<void()> callback);
};
