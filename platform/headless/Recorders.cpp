/*
 * Keeps sound, notification and log requests in memory instead of carrying them out. Loading a
 * clip reduces it to its length, which update later needs to loop or end the music as frame time
 * is added. Notes and log lines collect in vectors that callers can inspect.
 */
#include "platform/headless/Recorders.h"

#include "platform/desktop/WavLength.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace headless {

double RecordingAudio::soundLength(const std::vector<unsigned char>& b) {
    return desktop::soundLength(b);
}

void RecordingAudio::loadClip(const std::string& id, std::vector<unsigned char> bytes) {
    // Bytes that cannot be measured are stored with length 0, so hasClip still answers yes for
    // them.
    clips_[id] = soundLength(bytes);
}

double RecordingAudio::clipLength(const std::string& id) const {
    auto it = clips_.find(id);
    return it == clips_.end() ? 0 : it->second;
}

void RecordingAudio::playMusic(const std::string& id, bool loop) {
    music_ = id;
    loop_ = loop;
    paused_ = false;
    position_ = 0;
    musicStarts.push_back(id);
    sounds.push_back(id);
}

void RecordingAudio::stopMusic() {
    music_.clear();
    position_ = 0;
}

void RecordingAudio::update(double dt) {
    if (music_.empty() || paused_) return;
    position_ += dt;
    double len = clipLength(music_);
    // A clip of length 0 never ends by itself. When looping, 1.9 s plus a 0.3 s frame in a 2 s
    // clip wraps to 0.2 s, so the overshoot is kept.
    if (len > 0 && position_ >= len) {
        if (loop_)
            position_ = std::fmod(position_, len);
        else
            music_.clear();
    }
}

void RecordingNotifications::schedule(int id, std::int64_t t, const std::string& title,
                                      const std::string& text) {
    Note n{id, t, title, text};
    history.push_back(n);
    // Scheduling an id again replaces its pending note and moves it to the end, while history
    // keeps both.
    scheduled.erase(
        std::remove_if(scheduled.begin(), scheduled.end(), [&](const Note& o) { return o.id == id; }),
        scheduled.end());
    scheduled.push_back(n);
}

bool RecordingLog::contains(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void RecordingLog::add(const char* level, const std::string& t) {
    lines.push_back(std::string(level) + ": " + t);
    if (verbose) std::cerr << level << ": " << t << "\n";
    if (forward) {
        // Only the first letter of the level picks the target, so the level must not be empty.
        if (level[0] == 'i')
            forward->info(t);
        else if (level[0] == 'w')
            forward->warning(t);
        else
            forward->error(t);
    }
}

} // namespace headless
