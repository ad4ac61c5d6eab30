// Music and effects through SDL_mixer. Clips are kept by id as their encoded bytes (WAV or OGG)
// and decoded on first use; effects are decoded once and mixed on top of the music. Music plays
// one track at a time with a readable and settable position and whole-track looping: WAV and Ogg
// Vorbis tracks are decoded as they play, a mixer buffer at a time, from the clip's bytes into
// the mixer's music hook, with sample-exact positions for the loop points (SDL_mixer 2.6's own
// WAV seek lands on whole seconds only); other formats, and Ogg Vorbis where no Vorbis decoder is
// built in, play as SDL_mixer music (streamed too). No track is ever decoded whole. Without an
// audio device the game runs silent on SDL's dummy driver, and with no driver at all on a silent
// clock of its own; it never fails.
#pragma once

#include "engine/Services.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace sdl {

class MixerAudio : public eng::IAudio {
  public:
    // `mute` opens no device at all (silent clock).
    explicit MixerAudio(std::shared_ptr<eng::ILog> log, bool mute = false);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool hasClip(const std::string& id) const override { return clips_.count(id) > 0; }
    void loadClip(const std::string& id, std::vector<unsigned char> bytes) override;
    double clipLength(const std::string& id) const override;
    void playMusic(const std::string& id, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    std::string currentMusic() const override { return music_; }
    bool musicPlaying() const override { return !music_.empty() && !paused_; }
    double musicPosition() const override;
    void setMusicPosition(double seconds) override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& id) override;
    void update(double dt) override;

    // Tracks the mixer plays itself, not yet opened, start at the next presented() rather than in
    // playMusic (the browser build: its first frame is drawn before the title's music is opened).
    void setDecodeAfterPresent(bool later) { decodeAfterPresent_ = later; }
    // A frame was presented: starts a track whose decoding waited for it.
    void presented();
    // The window lost (true) or regained (false) focus: music holds still meanwhile.
    void setFocusPaused(bool paused);
    // The SDL audio driver in use ("" when there is none: silent clock).
    const std::string& driver() const { return driver_; }

    // Length in seconds of a WAV file's or an Ogg Vorbis stream's samples; 0 for anything else.
    static double soundLength(const std::vector<unsigned char>& bytes);

    // A track decoded as it plays (defined with the audio).
    class Track;

  private:
    // What the audio thread reads, under voiceMutex_.
    struct Voice {
        std::shared_ptr<Track> track;
        bool loop = false, playing = false, paused = false;
        int volume = 128;
    };
    enum class Kind { None, Stream, Mixer, Silent };
    struct Clip {
        std::vector<unsigned char> bytes; // music streams from these: kept while the clip lives
        Mix_Music* music = nullptr;
        Mix_Chunk* chunk = nullptr;
        bool musicFailed = false, chunkFailed = false;
        double length = 0;
    };
    bool open();
    void start(const std::string& id, bool loop);
    Mix_Music* musicOf(const std::string& id);
    // The clip as a track decoded as it plays; null when it is neither WAV nor (with a Vorbis
    // decoder built in) Ogg Vorbis, or cannot be decoded (logged).
    std::shared_ptr<Track> trackOf(const std::string& id);
    void applyPause();
    void hook(bool on);
    static void mixVoice(void* self, unsigned char* stream, int len);

    std::shared_ptr<eng::ILog> log_;
    bool mixer_ = false;
    std::string driver_;
    std::map<std::string, Clip> clips_;
    std::string music_;
    Kind kind_ = Kind::None;
    bool loop_ = false, paused_ = false, focusPaused_ = false;
    float volume_ = 1;
    double silentPosition_ = 0; // the position without a mixer
    int outFormat_ = 0, outRate_ = 44100, outChannels_ = 2;
    bool hooked_ = false;
    bool decodeAfterPresent_ = false, pending_ = false;
    mutable std::mutex voiceMutex_;
    Voice voice_;
    std::vector<unsigned char> mixBuffer_; // the audio thread's, under voiceMutex_
};

} // namespace sdl
