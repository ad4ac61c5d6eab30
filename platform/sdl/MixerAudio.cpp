#include "platform/sdl/MixerAudio.h"

#include "platform/desktop/WavLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {

namespace {

constexpr int kChannels = 16;
constexpr size_t kDecodedTracks = 3;

bool openMixer() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(kChannels);
    return true;
}

} // namespace

MixerAudio::MixerAudio(std::shared_ptr<eng::ILog> log, bool mute) : log_(std::move(log)) {
    if (!mute) mixer_ = open();
    if (!mixer_) log_->info(mute ? "audio: muted" : "audio: no audio device at all, the game runs silent");
}

bool MixerAudio::open() {
    Mix_Init(MIX_INIT_OGG);
    bool ok = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (openMixer()) {
            driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
            ok = true;
        } else {
            log_->info(std::string("audio: cannot open a device (") + Mix_GetError() +
                       "), trying the dummy driver");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!ok) {
        // No sound card: SDL's dummy driver keeps the mixer (and music positions) running silently.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            if (openMixer()) {
                driver_ = "dummy";
                ok = true;
            } else {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!ok) return false;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&outRate_, &format, &outChannels_);
    outFormat_ = format;
    log_->info("audio: " + driver_ + (driver_ == "dummy" ? " (silent)" : "") + ", " +
               std::to_string(outRate_) + " Hz");
    return true;
}

MixerAudio::~MixerAudio() {
    if (mixer_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        hook(false);
    }
    for (auto& [id, c] : clips_) {
        if (c.music) Mix_FreeMusic(c.music);
        if (c.chunk) Mix_FreeChunk(c.chunk);
    }
    if (mixer_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

double MixerAudio::soundLength(const std::vector<unsigned char>& b) {
    return desktop::soundLength(b);
}

void MixerAudio::loadClip(const std::string& id, std::vector<unsigned char> bytes) {
    if (auto it = clips_.find(id); it != clips_.end()) {
        if (music_ == id) stopMusic();
        if (it->second.music) Mix_FreeMusic(it->second.music);
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        clips_.erase(it);
        pcm_.erase(id);
    }
    Clip& c = clips_[id];
    c.bytes = std::move(bytes);
    c.length = soundLength(c.bytes);
}

std::shared_ptr<const MixerAudio::Pcm> MixerAudio::pcmOf(const std::string& id) {
    if (auto it = pcm_.find(id); it != pcm_.end()) return it->second;
    auto clip = clips_.find(id);
    if (clip == clips_.end()) return nullptr;
    const auto& bytes = clip->second.bytes;
    if (desktop::wavLength(bytes) <= 0) return decodedOf(id);
    SDL_AudioSpec source;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &source, &buf,
                        &len)) {
        log_->warning("audio: cannot decode music " + id + ": " + SDL_GetError());
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    SDL_AudioStream* conv =
        SDL_NewAudioStream(source.format, source.channels, source.freq,
                           static_cast<SDL_AudioFormat>(outFormat_), outChannels_, outRate_);
    if (conv && SDL_AudioStreamPut(conv, buf, static_cast<int>(len)) == 0 &&
        SDL_AudioStreamFlush(conv) == 0) {
        pcm->data.resize(static_cast<size_t>(SDL_AudioStreamAvailable(conv)));
        int got = SDL_AudioStreamGet(conv, pcm->data.data(), static_cast<int>(pcm->data.size()));
        pcm->data.resize(static_cast<size_t>(std::max(0, got)));
    }
    if (conv) SDL_FreeAudioStream(conv);
    SDL_FreeWAV(buf);
    pcm->frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(outFormat_) / 8 * outChannels_);
    pcm->rate = outRate_;
    pcm->data.resize(pcm->data.size() / pcm->frameBytes * pcm->frameBytes);
    if (pcm->data.empty()) {
        log_->warning("audio: music " + id + " has no samples");
        return nullptr;
    }
    return keep(id, std::move(pcm));
}

// Caches a decoded track (the last few, never the one playing) and takes its exact length.
std::shared_ptr<const MixerAudio::Pcm> MixerAudio::keep(const std::string& id, std::shared_ptr<Pcm> pcm) {
    clips_.at(id).length = static_cast<double>(pcm->data.size() / pcm->frameBytes) / pcm->rate;
    pcm_[id] = pcm;
    pcmOrder_.push_back(id);
    while (pcmOrder_.size() > kDecodedTracks) {
        if (pcmOrder_.front() != music_) pcm_.erase(pcmOrder_.front());
        pcmOrder_.pop_front();
    }
    return pcm;
}

// An Ogg Vorbis track decoded whole by the mixer (already in the output's format), so that the
// streamed voice keeps sample-exact positions for the loop points.
std::shared_ptr<const MixerAudio::Pcm> MixerAudio::decodedOf(const std::string& id) {
    auto clip = clips_.find(id);
    if (clip == clips_.end() || desktop::oggVorbisLength(clip->second.bytes) <= 0) return nullptr;
    const auto& bytes = clip->second.bytes;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        log_->warning("audio: cannot decode music " + id + ": " + Mix_GetError());
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    pcm->frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(outFormat_) / 8 * outChannels_);
    pcm->rate = outRate_;
    pcm->data.assign(chunk->abuf, chunk->abuf + chunk->alen / pcm->frameBytes * pcm->frameBytes);
    Mix_FreeChunk(chunk);
    if (pcm->data.empty()) {
        log_->warning("audio: music " + id + " has no samples");
        return nullptr;
    }
    return keep(id, std::move(pcm));
}

Mix_Music* MixerAudio::musicOf(const std::string& id) {
    auto it = clips_.find(id);
    if (it == clips_.end() || !mixer_) return nullptr;
    Clip& c = it->second;
    if (!c.music && !c.musicFailed) {
        c.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(c.bytes.data(), static_cast<int>(c.bytes.size())), 1);
        if (!c.music) {
            c.musicFailed = true;
            log_->warning("audio: cannot decode music " + id + ": " + Mix_GetError());
        } else if (double d = Mix_MusicDuration(c.music); d > 0) {
            c.length = d;
        }
    }
    return c.music;
}

double MixerAudio::clipLength(const std::string& id) const {
    auto it = clips_.find(id);
    if (it == clips_.end()) return 0;
    if (it->second.length <= 0) const_cast<MixerAudio*>(this)->musicOf(id);
    return it->second.length;
}

void MixerAudio::hook(bool on) {
    if (on == hooked_) return;
    hooked_ = on;
    Mix_HookMusic(on ? &MixerAudio::mixVoice : nullptr, on ? this : nullptr);
}

// On the audio thread: mixes the streamed track into the mixer's buffer (already silence).
void MixerAudio::mixVoice(void* self, unsigned char* stream, int len) {
    auto* a = static_cast<MixerAudio*>(self);
    std::lock_guard<std::mutex> lock(a->voiceMutex_);
    Voice& v = a->voice_;
    if (!v.pcm || !v.playing || v.paused) return;
    const auto& data = v.pcm->data;
    size_t want = static_cast<size_t>(len), done = 0;
    while (done < want && v.playing) {
        if (v.cursor >= data.size()) {
            if (!v.loop) {
                v.playing = false;
                break;
            }
            v.cursor = 0;
        }
        size_t n = std::min(want - done, data.size() - v.cursor);
        SDL_MixAudioFormat(stream + done, data.data() + v.cursor, static_cast<SDL_AudioFormat>(a->outFormat_),
                           static_cast<Uint32>(n), v.volume);
        v.cursor += n;
        done += n;
    }
}

void MixerAudio::playMusic(const std::string& id, bool loop) {
    if (mixer_) {
        Mix_HaltMusic();
        std::lock_guard<std::mutex> lock(voiceMutex_);
        voice_ = Voice{};
    }
    music_ = id;
    loop_ = loop;
    paused_ = false;
    pending_ = false;
    silentPosition_ = 0;
    kind_ = Kind::Silent;
    if (!clips_.count(id)) {
        log_->warning("audio: no clip " + id);
        return;
    }
    if (!mixer_) return;
    // Decoding a whole track takes a few hundred milliseconds: the screen is drawn first, and the
    // track starts where the silent clock has got to by then.
    if (decodeAfterPresent_ && !pcm_.count(id)) {
        pending_ = true;
        return;
    }
    start(id, loop);
}

void MixerAudio::presented() {
    if (!pending_) return;
    pending_ = false;
    if (music_.empty() || kind_ != Kind::Silent) return;
    double at = silentPosition_;
    start(music_, loop_);
    if (at > 0) setMusicPosition(at);
    applyPause();
}

void MixerAudio::start(const std::string& id, bool loop) {
    if (auto pcm = pcmOf(id)) {
        hook(true);
        std::lock_guard<std::mutex> lock(voiceMutex_);
        voice_.pcm = pcm;
        voice_.loop = loop;
        voice_.playing = true;
        voice_.paused = focusPaused_;
        voice_.volume = static_cast<int>(std::lround(volume_ * SDL_MIX_MAXVOLUME));
        kind_ = Kind::Stream;
    } else if (Mix_Music* m = musicOf(id)) {
        hook(false);
        if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
            log_->warning("audio: cannot play " + id + ": " + Mix_GetError());
            return;
        }
        kind_ = Kind::Mixer;
        applyPause();
    }
}

void MixerAudio::stopMusic() {
    pending_ = false;
    if (mixer_) {
        Mix_HaltMusic();
        std::lock_guard<std::mutex> lock(voiceMutex_);
        voice_ = Voice{};
    }
    music_.clear();
    kind_ = Kind::None;
    paused_ = false;
    silentPosition_ = 0;
}

void MixerAudio::pauseMusic() {
    paused_ = true;
    applyPause();
}

void MixerAudio::resumeMusic() {
    paused_ = false;
    applyPause();
}

void MixerAudio::setFocusPaused(bool paused) {
    focusPaused_ = paused;
    applyPause();
}

void MixerAudio::applyPause() {
    bool hold = paused_ || focusPaused_;
    if (kind_ == Kind::Stream) {
        std::lock_guard<std::mutex> lock(voiceMutex_);
        voice_.paused = hold;
    } else if (kind_ == Kind::Mixer) {
        hold ? Mix_PauseMusic() : Mix_ResumeMusic();
    }
}

double MixerAudio::musicPosition() const {
    if (kind_ == Kind::Stream) {
        std::lock_guard<std::mutex> lock(voiceMutex_);
        if (!voice_.pcm) return 0;
        return static_cast<double>(voice_.cursor / voice_.pcm->frameBytes) / voice_.pcm->rate;
    }
    if (kind_ == Kind::Mixer) {
        double p = Mix_GetMusicPosition(clips_.at(music_).music);
        return p >= 0 ? p : 0;
    }
    return kind_ == Kind::Silent ? silentPosition_ : 0;
}

void MixerAudio::setMusicPosition(double seconds) {
    seconds = std::max(0.0, seconds);
    if (kind_ == Kind::Stream) {
        std::lock_guard<std::mutex> lock(voiceMutex_);
        size_t frames = static_cast<size_t>(std::llround(seconds * voice_.pcm->rate));
        voice_.cursor = std::min(frames * voice_.pcm->frameBytes, voice_.pcm->data.size());
    } else if (kind_ == Kind::Mixer) {
        if (Mix_SetMusicPosition(seconds) != 0)
            log_->warning("audio: cannot move " + music_ + " to " + std::to_string(seconds) +
                          "s: " + Mix_GetError());
    } else if (kind_ == Kind::Silent) {
        silentPosition_ = seconds;
    }
}

void MixerAudio::setMusicVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!mixer_) return;
    Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
    std::lock_guard<std::mutex> lock(voiceMutex_);
    voice_.volume = static_cast<int>(std::lround(volume_ * SDL_MIX_MAXVOLUME));
}

void MixerAudio::playEffect(const std::string& id) {
    auto it = clips_.find(id);
    if (it == clips_.end()) {
        log_->warning("audio: no clip " + id);
        return;
    }
    if (!mixer_) return;
    Clip& c = it->second;
    if (!c.chunk && !c.chunkFailed) {
        c.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(c.bytes.data(), static_cast<int>(c.bytes.size())), 1);
        if (!c.chunk) {
            c.chunkFailed = true;
            log_->warning("audio: cannot decode effect " + id + ": " + Mix_GetError());
        }
    }
    if (c.chunk) Mix_PlayChannel(-1, c.chunk, 0);
}

void MixerAudio::update(double dt) {
    if (music_.empty()) return;
    switch (kind_) {
    case Kind::Stream: {
        std::lock_guard<std::mutex> lock(voiceMutex_);
        if (voice_.playing) return;
        break; // a track played once has reached its end
    }
    case Kind::Mixer:
        if (Mix_PlayingMusic()) return;
        break;
    case Kind::Silent: {
        if (paused_ || focusPaused_) return;
        silentPosition_ += dt;
        double len = clipLength(music_);
        if (len <= 0 || silentPosition_ < len) return;
        if (loop_) {
            silentPosition_ = std::fmod(silentPosition_, len);
            return;
        }
        break;
    }
    case Kind::None:
        return;
    }
    music_.clear();
    kind_ = Kind::None;
}

} // namespace sdl
