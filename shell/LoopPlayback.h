// Loop-point playback on the music player's object: registered tracks play from their start and
// jump back from their end point to their loop point (checked once per frame, so the jump may
// overshoot the end by up to one frame).
#pragma once

#include "engine/Component.h"
#include "shell/LoopTrack.h"
#include "shell/MusicTrack.h"

#include <optional>
#include <string>
#include <vector>

class LoopPlayback : public eng::Component {
  public:
    void update(float dt) override;

    // Adds the track unless one with the same key is registered.
    void registerBgm(const MusicTrack& define, const std::string& clip);
    // Plays the registered track `key` from its start and makes it current; nothing if unknown.
    void playBgm(const std::string& key);
    // Forgets the current track (the music changed to a track without loop points).
    void clearCurrent() { currentTrack.reset(); }

    const std::vector<LoopTrack>& registered() const { return infoList; }
    const std::optional<MusicTrack>& current() const { return currentTrack; }

  private:
    std::vector<LoopTrack> infoList;
    std::optional<MusicTrack> currentTrack;
};
