// The game's build settings: the platform's (addresses, the video's readiness: eng::Settings) and
// the game's own, the save cipher's pair and the advert and notification ids of the phone build.
// One settings file holds them all (`key = value` lines, read by the app).
#pragma once

#include "engine/Services.h"

#include <string>

namespace eng {
class Game;
}

struct GameSettings : eng::Settings {
    std::string pref_password; // the 100-character password of the save cipher's key derivation
    std::string pref_salt;     // its 1024-byte salt, standard Base64
    std::string advert_game_id;
    std::string advert_banner_id;
    std::string notification_class; // the phone build's notification bridge

    // The settings the game was started with; all empty when it was given none of the game's.
    static const GameSettings& of(const eng::Game& game);
};
