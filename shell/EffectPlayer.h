// The sound-effect player: one for the whole run (made at app start on the persistent object
// "SEListener"). Effects come from the "musicasset" archive by id and mix on top of each other.
//
//   shell::playEffect(game(), "s_1");
// Resource-style names ("SE/s_3") play the effect named by their last part ("s_3").
#pragma once

#include "engine/Component.h"

#include <string>

class EffectPlayer : public eng::Component {
  public:
    void start() override;

    // The single instance; nothing (and " DataManager Instance Error " logged) if there is none.
    static EffectPlayer* Instance(eng::Game& game);
    // Plays an effect by id from "musicasset"; nothing when the archive or the sound is missing.
    void playSE(const std::string& bgmPath);
    // Stops the effects playing (the platform mixes effects freely, so this only forgets them).
    void playSE();

    // "SE/s_3" -> "s_3"; plain ids unchanged.
    static std::string effectId(const std::string& name);

    bool dontDestroyEnabled = true;
};

namespace shell {
// Plays effect `id` through the effect player of `game`; nothing (and the instance error logged)
// when the game has none.
void playEffect(eng::Game& game, const std::string& id);
} // namespace shell
