/*
 * Casts the game's settings at run time, falling back to one shared empty object.
 */
#include "persistence/GameSettings.h"

#include "engine/Game.h"

const GameSettings& GameSettings::of(const eng::Game& game) {
    static const GameSettings none;
    const auto* s = dynamic_cast<const GameSettings*>(&game.settings());
    return s ? *s : none;
}
