/*
 * Clears a button before binding it, so an empty callback leaves it without listeners.
 */
#include "shell/ButtonRebind.h"

#include "engine/Widgets.h"

void ButtonRebind::setListener(eng::Button& self, std::function<void()> callback) {
    self.removeAllListeners();
    if (callback) self.addListener(std::move(callback));
}
