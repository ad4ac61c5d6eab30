// The music player: one for the whole run (made at app start on the persistent object
// "BGMListener", together with its LoopPlayback). Tracks come from the "musicasset" archive by id.
//
//   shell::playMusic(game(), "b_2");                                          // loop
//   shell::playMusic(game(), "b_10", false);                                 // once
//   MusicPlayer::Instance(game())->stopBGM();
// Asking for the track that already plays does not restart it. Tracks of the loop-point table
// ("b_2", "b_4", "b_14", "battle_2".."battle_5", "boss_1") loop from their loop point.
#pragma once

#include "engine/Component.h"
#include "shell/MusicTrack.h"

#include <optional>
#include <string>

class LoopPlayback;

class MusicPlayer : public eng::Component {
  public:
    void start() override;

    // The single instance; nothing (and " DataManager Instance Error " logged) if there is none.
    static MusicPlayer* Instance(eng::Game& game);

    void changeBGM(const std::string& bgmPath, bool isLoop);
    void stopBGM();
    // Id of the track playing ("" when none).
    std::string currentBGM() const;

    // The loop points of a track of the fixed table.
    static std::optional<MusicTrack> loopPoints(const std::string& id);

    bool dontDestroyEnabled = true;

  private:
    LoopPlayback* loop();
};

namespace shell {
// Plays track `id` ("b_2") through the music player of `game`, looping unless `loop` is false;
// nothing (and the instance error logged) when the game has none.
void playMusic(eng::Game& game, const std::string& id, bool loop = true);
// Id of the track playing ("" when none, or when the game has no music player).
std::string currentMusic(eng::Game& game);
// Whether a track id is a running sortie's music (battle, boss or "b_12").
bool isSortieMusic(const std::string& id);
// Keeps a sortie's music playing (the pages a player may open during one); anything else, or
// silence, gives way to track `id`, looped.
void playUnlessSortieMusic(eng::Game& game, const std::string& id);
} // namespace shell
