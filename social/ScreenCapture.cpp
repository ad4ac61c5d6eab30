#include "social/ScreenCapture.h"

#include "engine/Game.h"

void ScreenCapture::awake() {
    awake_time = static_cast<float>(game().time());
    saved_screen_capture = false;
}

void ScreenCapture::update(float) {
    if (saved_screen_capture || game().time() - awake_time <= wakeUpTime) return;
    Take();
    if (ResultHandler) ResultHandler();
    setEnabled(false);
}

void ScreenCapture::Take() {
    if (!Filename.empty()) game().app().captureScreen(Filename);
    saved_screen_capture = true;
}
