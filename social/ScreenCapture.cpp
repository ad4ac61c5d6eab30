/*
 * Compares game time with the moment of awake() to time one capture; a direct take() before then
 * also sets savedScreenCapture, and update() then leaves resultHandler uncalled.
 */
#include "social/ScreenCapture.h"

#include "engine/Game.h"

void ScreenCapture::awake() {
    awakeTime = static_cast<float>(game().time());
    savedScreenCapture = false;
}

void ScreenCapture::update(float) {
    if (savedScreenCapture || game().time() - awakeTime <= wakeUpTime) return;
    take();
    if (resultHandler) resultHandler();
    setEnabled(false);
}

void ScreenCapture::take() {
    if (!filename.empty()) game().app().captureScreen(filename);
    savedScreenCapture = true;
}
