/*
 * Keeps a list of loop tracks and, once per frame, sends the current one back to its loop point
 * when it has reached its end point.
 */
#include "shell/LoopPlayback.h"

#include "engine/Game.h"

#include <algorithm>

void LoopPlayback::registerBgm(const MusicTrack& define, const std::string& clip) {
    bool known = std::any_of(infoList.begin(), infoList.end(),
                             [&](const LoopTrack& s) { return s.define.key == define.key; });
    if (!known) infoList.emplace_back(define, clip);
}

void LoopPlayback::playBgm(const std::string& key) {
    // Matching on clip finds what registerBgm() stored by key, because LoopTrack sets its clip to
    // the key.
    auto it =
        std::find_if(infoList.begin(), infoList.end(), [&](const LoopTrack& s) { return s.clip == key; });
    if (it == infoList.end()) return;
    eng::IAudio& audio = game().audio();
    // Whole-track looping stays on underneath, so an overshoot past the clip's end never stops it.
    audio.playMusic(it->clip, true);
    audio.setMusicPosition(it->define.startTime);
    currentTrack = it->define;
}

void LoopPlayback::update(float) {
    if (!currentTrack) return;
    eng::IAudio& audio = game().audio();
    // Without this check, a track left current would move the position of other music.
    if (audio.currentMusic() != currentTrack->key || !audio.musicPlaying()) return;
    if (audio.musicPosition() >= currentTrack->endTime) audio.setMusicPosition(currentTrack->loopTime);
}
