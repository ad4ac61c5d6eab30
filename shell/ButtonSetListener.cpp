/*
 * Removes the button's old listeners first; an empty callback then adds none.
 */
#include "shell/ButtonSetListener.h"

#include "engine/Widgets.h"

void ButtonSetListener::SetListener(eng::Button& self, std::function<void()> callback) {
    self.removeAllListeners();
    if (callback) self.addListener(std::move(callback));
}
