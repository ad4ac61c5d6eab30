// The music player: one for the whole run (made at app start on the persistent object
// "BGMListener", together with its LoopListener). Tracks come from the "musicasset" archive by id.
//
//   if (auto* bgm = BGMListener::Instance()) bgm->changeBGM("b_2", true);   // loop
//   BGMListener::Instance()->changeBGM("b_10", false);                       // once
//   BGMListener::Instance()->stopBGM();
// Asking for the track that already plays does not restart it. Tracks of the loop-point table
// ("b_2", "b_4", "b_14", "battle_2".."battle_5", "boss_1") loop from their loop point.
#pragma once

#include "engine/Component.h"
#include "shell/BgmDefine.h"

#include <optional>
#include <string>

class LoopListener;

class BGMListener : public eng::Component {
  public:
    void start() override;

    // The single instance; nothing (and " DataManager Instance Error " logged) if there is none.
    static BGMListener* Instance();

    void changeBGM(const std::string& _bgmPath, bool _isLoop);
    void stopBGM();
    // Id of the track playing ("" when none).
    std::string currentBGM() const;

    // The loop points of a track of the fixed table.
    static std::optional<BgmDefine> loopPoints(const std::string& id);

    bool DontDestroyEnabled = true;

  private:
    LoopListener* loop();
};
