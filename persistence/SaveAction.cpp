#include "persistence/SaveAction.h"

#include "engine/Game.h"

SaveAction::SaveAction() {
    eng::currentGame().prefs().beginGroup();
}

SaveAction::~SaveAction() {
    if (open_) eng::currentGame().prefs().rollbackGroup();
}

void SaveAction::commit() {
    if (!open_) return;
    open_ = false;
    eng::currentGame().prefs().commitGroup();
}
