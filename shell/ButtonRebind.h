// Replaces every listener of a button with one callback (for buttons re-used with new actions).
//   ButtonRebind::setListener(*button, [this] { open(); });
#pragma once

#include <functional>

namespace eng {
class Button;
}

class ButtonRebind {
  public:
    static void setListener(eng::Button& self, std::function<void()> callback);
};
