// Loop-point playback on the music player's object: registered tracks play from their start and
// jump back from their end point to their loop point (checked once per frame, so the jump may
// overshoot the end by up to one frame).
#pragma once

#include "engine/Component.h"
#include "shell/BgmDefine.h"
#include "shell/SoundInfo.h"

#include <optional>
#include <string>
#include <vector>

class LoopListener : public eng::Component {
  public:
    void update(float dt) override;

    // Adds the track unless one with the same key is registered.
    void RegisterBgm(const BgmDefine& define, const std::string& clip);
    // Plays the registered track `key` from its start and makes it current; nothing if unknown.
    void PlayBgm(const std::string& key);
    // Forgets the current track (the music changed to a track without loop points).
    void ClearCurrent() { _currentBgmDefine.reset(); }

    const std::vector<SoundInfo>& registered() const { return _infoList; }
    const std::optional<BgmDefine>& current() const { return _currentBgmDefine; }

  private:
    std::vector<SoundInfo> _infoList;
    std::optional<BgmDefine> _currentBgmDefine;
};
