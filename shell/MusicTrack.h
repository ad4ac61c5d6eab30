// A music track with loop points (seconds): played from startTime, and from endTime on it jumps
// back to loopTime.
#pragma once

#include <string>

class MusicTrack {
  public:
    MusicTrack() = default;
    MusicTrack(std::string key, float startTime, float loopTime, float endTime)
        : key(std::move(key)), startTime(startTime), loopTime(loopTime), endTime(endTime) {}
    std::string key;
    float startTime = 0;
    float loopTime = 0;
    float endTime = 0;
};
