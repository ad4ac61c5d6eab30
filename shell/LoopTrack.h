// A registered loop track: its loop points and its clip (the clip id in the audio output, which
// takes the define's key).
#pragma once

#include "shell/MusicTrack.h"

#include <string>

class LoopTrack {
  public:
    LoopTrack(MusicTrack define, std::string clip) : define(std::move(define)), clip(std::move(clip)) {
        this->clip = this->define.key;
    }
    MusicTrack define;
    std::string clip;
};
