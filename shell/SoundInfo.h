// A registered loop track: its loop points and its clip (the clip id in the audio output, which
// takes the define's key).
#pragma once

#include "shell/BgmDefine.h"

#include <string>

class SoundInfo {
  public:
    SoundInfo(BgmDefine define, std::string clip) : define(std::move(define)), clip(std::move(clip)) {
        this->clip = this->define.key;
    }
    BgmDefine define;
    std::string clip;
};
