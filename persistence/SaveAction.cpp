/*
 * Opens a storage group on construction and rolls it back on destruction unless commit() was
 * called; further commits do nothing.
 */
#include "persistence/SaveAction.h"

#include "engine/Game.h"

SaveAction::SaveAction(eng::Game& game) : storage_(game.prefs()) {
    storage_.beginGroup();
}

SaveAction::~SaveAction() {
    if (open_) storage_.rollbackGroup();
}

void SaveAction::commit() {
    if (!open_) return;
    open_ = false;
    storage_.commitGroup();
}
