/*
 * Plays music along one of three routes, recorded in kind_: a Track decoded inside SDL_mixer's
 * music hook, a Mix_Music that SDL_mixer plays itself, or a silent clock advanced by update().
 * playMusic() first falls back to the silent route and start() moves to a sounding one when the
 * clip can be decoded, so a track that fails to start still has a moving position. The hook runs
 * on the audio thread, so voice_ and its Track are guarded by voiceMutex_. Decoders stream from
 * the clip's own bytes, which must therefore stay in clips_ until playback has ended.
 */
#include "platform/sdl/MixerAudio.h"

#include "platform/desktop/WavLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef ZARVOK_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {

namespace {

// The number of effects that can sound at once; with all 16 channels busy, playEffect() finds no
// free one and that effect is not heard.
constexpr int kChannels = 16;

bool openMixer() {
    // The last argument is the buffer in sample frames: 1024 at 44100 Hz is about 23 ms, which is
    // how often the music hook is asked for more.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(kChannels);
    return true;
}

} // namespace

// log_ has to be set before open() runs, since open() reports through it. A muted instance leaves
// mixer_ false, and the other methods take that as the sign to use the silent clock.
MixerAudio::MixerAudio(std::shared_ptr<eng::ILog> log, bool mute) : log_(std::move(log)) {
    if (!mute) mixer_ = open();
    if (!mixer_) log_->info(mute ? "audio: muted" : "audio: no audio device at all, the game runs silent");
}

bool MixerAudio::open() {
    Mix_Init(MIX_INIT_OGG);
    bool ok = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (openMixer()) {
            // SDL may return null here, which std::string must not be given.
            driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
            ok = true;
        } else {
            log_->info(std::string("audio: cannot open a device (") + Mix_GetError() +
                       "), trying the dummy driver");
            // SDL picks its driver when the audio subsystem starts, so the failed one is shut down
            // first; otherwise the dummy hint below would have no effect.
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
    // The device may have been opened with other values than those requested. Tracks are converted
    // to what is reported here, so this must run before any Track is opened.
    Mix_QuerySpec(&outRate_, &format, &outChannels_);
    outFormat_ = format;
    log_->info("audio: " + driver_ + (driver_ == "dummy" ? " (silent)" : "") + ", " +
               std::to_string(outRate_) + " Hz");
    return true;
}

MixerAudio::~MixerAudio() {
    if (mixer_) {
        // Playback stops and the hook is removed before any clip is freed, because the audio
        // thread could otherwise still be reading from one. The device is closed last, since
        // freeing music and chunks needs the mixer open.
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
        // A playing track reads from the bytes about to be erased, so it is stopped before the
        // clip is replaced. Reloading the id of the current music therefore ends that music.
        if (music_ == id) stopMusic();
        if (it->second.music) Mix_FreeMusic(it->second.music);
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        clips_.erase(it);
    }
    Clip& c = clips_[id];
    c.bytes = std::move(bytes);
    // Zero for formats that soundLength() does not measure; musicOf() may fill in the length
    // later.
    c.length = soundLength(c.bytes);
}

// A track's samples as they are decoded: a WAV's (SDL's loader keeps them as the file holds
// them) or an Ogg Vorbis stream's, read from the clip's bytes, converted to the mixer's format a
// piece at a time. The position counts the frames handed to the mixer.
class MixerAudio::Track {
  public:
    ~Track() {
        if (conv_) SDL_FreeAudioStream(conv_);
        if (wav_) SDL_FreeWAV(wav_);
#ifdef ZARVOK_VORBISFILE
        if (vorbisOpen_) ov_clear(&vorbis_);
#endif
    }

    // Null when the bytes are neither (`why` empty) or cannot be decoded (`why` says why).
    static std::shared_ptr<Track> open(const std::vector<unsigned char>& bytes, int outFormat,
                                       int outChannels, int outRate, std::string& why) {
        // From here on each early return destroys this Track, and its destructor frees just what
        // was acquired so far.
        auto t = std::shared_ptr<Track>(new Track());
        SDL_AudioSpec source{};
        if (desktop::wavLength(bytes) > 0) {
            if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &source,
                                &t->wav_, &t->wavBytes_)) {
                why = SDL_GetError();
                return nullptr;
            }
        } else if (desktop::oggVorbisLength(bytes) > 0) {
#ifdef ZARVOK_VORBISFILE
            // Only a pointer is kept. It stays valid because std::map does not move its elements,
            // and loadClip() stops the music before erasing the clip.
            t->bytes_ = &bytes;
            ov_callbacks io{&Track::readBytes, &Track::seekBytes, nullptr, &Track::tellBytes};
            if (ov_open_callbacks(t.get(), &t->vorbis_, nullptr, 0, io) != 0) {
                why = "not a readable Ogg Vorbis stream";
                return nullptr;
            }
            // Set only after a successful open, so that the destructor calls ov_clear on an
            // initialised stream and on no other.
            t->vorbisOpen_ = true;
            vorbis_info* info = ov_info(&t->vorbis_, -1);
            source.format = AUDIO_S16SYS;
            source.channels = static_cast<Uint8>(info->channels);
            source.freq = static_cast<int>(info->rate);
#else
            return nullptr; // SDL_mixer plays it
#endif
        } else {
            return nullptr;
        }
        // Bytes per frame, a frame being one sample for every channel: 16-bit stereo gives 16 / 8
        // * 2 = 4.
        t->sourceFrameBytes_ = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
        t->sourceRate_ = source.freq;
        t->outRate_ = outRate;
        t->conv_ = SDL_NewAudioStream(source.format, source.channels, source.freq,
                                      static_cast<SDL_AudioFormat>(outFormat),
                                      static_cast<Uint8>(outChannels), outRate);
        t->outFrameBytes_ = SDL_AUDIO_BITSIZE(outFormat) / 8 * outChannels;
        if (!t->conv_ || t->sourceFrameBytes_ <= 0) {
            why = SDL_GetError();
            return nullptr;
        }
        return t;
    }

    // Up to `len` bytes of the next samples in the mixer's format; fewer only at the track's end.
    size_t read(unsigned char* out, size_t len) {
        // Works in whole frames so that the channels cannot slip against each other: with 4-byte
        // frames, a request for 4098 bytes is served as 4096.
        len -= len % outFrameBytes_;
        size_t done = 0;
        while (done < len) {
            // Takes converted samples first and decodes another piece only when the converter has
            // none ready. It may need several pieces before it gives anything, hence the loop.
            int got = SDL_AudioStreamGet(conv_, out + done, static_cast<int>(len - done));
            if (got > 0) {
                done += static_cast<size_t>(got);
                continue;
            }
            if (drained_) break;
            unsigned char piece[8192];
            size_t n = decode(piece, sizeof piece);
            if (n > 0) {
                SDL_AudioStreamPut(conv_, piece, static_cast<int>(n));
            } else {
                SDL_AudioStreamFlush(conv_); // the resampler's last samples
                drained_ = true;
            }
        }
        done -= done % outFrameBytes_;
        delivered_ += done / outFrameBytes_;
        return done;
    }

    // To the sample at `seconds` (past the end: the end).
    void seek(double seconds) {
        // The time is turned into frames twice, at the source's rate to place the decoder and at
        // the mixer's rate for the position. For 1.5 s of a 22050 Hz track in a 44100 Hz mixer,
        // that is source frame 33075 and delivered_ 66150.
        auto frame = static_cast<long long>(std::llround(seconds * sourceRate_));
        if (wav_) {
            size_t frames = wavBytes_ / static_cast<size_t>(sourceFrameBytes_);
            wavAt_ = static_cast<size_t>(std::min<long long>(frame, static_cast<long long>(frames))) *
                     static_cast<size_t>(sourceFrameBytes_);
        }
#ifdef ZARVOK_VORBISFILE
        if (vorbisOpen_) {
            ogg_int64_t total = ov_pcm_total(&vorbis_, -1);
            ov_pcm_seek(&vorbis_, std::min<ogg_int64_t>(frame, total >= 0 ? total : frame));
        }
#endif
        // Drops samples already converted from the old place, which would otherwise be heard after
        // the jump. Clearing drained_ lets a track that had reached its end be read again.
        SDL_AudioStreamClear(conv_);
        drained_ = false;
        delivered_ = static_cast<size_t>(std::llround(seconds * outRate_));
    }

    double position() const {
        return static_cast<double>(delivered_) / outRate_;
    }

  private:
    Track() = default;

    size_t decode(unsigned char* to, size_t room) {
        if (wav_) {
            // Keeps to whole source frames: with 12-byte frames, 8192 bytes of room become 8184.
            // At the end of the data this yields 0, which read() takes as the end of the track.
            size_t n = std::min(room - room % static_cast<size_t>(sourceFrameBytes_), wavBytes_ - wavAt_);
            std::memcpy(to, wav_ + wavAt_, n);
            wavAt_ += n;
            return n;
        }
#ifdef ZARVOK_VORBISFILE
        if (vorbisOpen_) {
            int section = 0;
            for (;;) {
                long n = ov_read(&vorbis_, reinterpret_cast<char*>(to), static_cast<int>(room),
                                 SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
                if (n == OV_HOLE) continue; // a gap in the stream: go on after it
                // Errors other than a gap count as the end of the stream, so a damaged track stops
                // or loops there.
                return n > 0 ? static_cast<size_t>(n) : 0;
            }
        }
#endif
        return 0;
    }

#ifdef ZARVOK_VORBISFILE
    static size_t readBytes(void* into, size_t size, size_t count, void* self) {
        auto* t = static_cast<Track*>(self);
        size_t n = std::min(size * count, t->bytes_->size() - t->at_);
        std::memcpy(into, t->bytes_->data() + t->at_, n);
        t->at_ += n;
        return size ? n / size : 0;
    }
    static int seekBytes(void* self, ogg_int64_t offset, int whence) {
        auto* t = static_cast<Track*>(self);
        long long base = whence == SEEK_CUR   ? static_cast<long long>(t->at_)
                         : whence == SEEK_END ? static_cast<long long>(t->bytes_->size())
                                              : 0;
        long long to = base + offset;
        // The end itself is a valid target, since vorbisfile seeks there to learn the stream's
        // size. A target outside the data is refused and at_ keeps its value.
        if (to < 0 || to > static_cast<long long>(t->bytes_->size())) return -1;
        t->at_ = static_cast<size_t>(to);
        return 0;
    }
    static long tellBytes(void* self) {
        return static_cast<long>(static_cast<Track*>(self)->at_);
    }

    const std::vector<unsigned char>* bytes_ = nullptr; // the clip's, kept while it plays
    size_t at_ = 0;
    OggVorbis_File vorbis_{};
    bool vorbisOpen_ = false;
#endif
    Uint8* wav_ = nullptr;
    Uint32 wavBytes_ = 0;
    size_t wavAt_ = 0;
    int sourceFrameBytes_ = 0, sourceRate_ = 44100, outRate_ = 44100;
    size_t outFrameBytes_ = 4;
    SDL_AudioStream* conv_ = nullptr;
    // Set once the source has run out and the converter was flushed; what the converter still
    // holds is handed out before read() returns 0.
    bool drained_ = false;
    size_t delivered_ = 0;
};

std::shared_ptr<MixerAudio::Track> MixerAudio::trackOf(const std::string& id) {
    auto clip = clips_.find(id);
    if (clip == clips_.end()) return nullptr;
    std::string why;
    auto t = Track::open(clip->second.bytes, outFormat_, outChannels_, outRate_, why);
    if (!t && !why.empty()) log_->warning("audio: cannot decode music " + id + ": " + why);
    return t;
}

Mix_Music* MixerAudio::musicOf(const std::string& id) {
    auto it = clips_.find(id);
    if (it == clips_.end() || !mixer_) return nullptr;
    Clip& c = it->second;
    // musicFailed makes a bad clip fail once: clipLength() can come here on every update(), and
    // would otherwise decode and warn each time.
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
    // A length still unknown is found by opening the clip as music, which stores it in the clip;
    // the cast allows that caching from a const method. Without a mixer it remains 0.
    if (it->second.length <= 0) const_cast<MixerAudio*>(this)->musicOf(id);
    return it->second.length;
}

void MixerAudio::hook(bool on) {
    // Installing a hook replaces SDL_mixer's own music output, so it must be off for Kind::Mixer
    // and on for Kind::Stream. Callers do not hold voiceMutex_ here: SDL_mixer takes the audio
    // lock, which the audio thread already holds when it waits for that mutex.
    if (on == hooked_) return;
    hooked_ = on;
    Mix_HookMusic(on ? &MixerAudio::mixVoice : nullptr, on ? this : nullptr);
}

// On the audio thread: mixes the streamed track into the mixer's buffer (already silence).
void MixerAudio::mixVoice(void* self, unsigned char* stream, int len) {
    auto* a = static_cast<MixerAudio*>(self);
    std::lock_guard<std::mutex> lock(a->voiceMutex_);
    Voice& v = a->voice_;
    if (!v.track || !v.playing || v.paused) return;
    size_t want = static_cast<size_t>(len), done = 0;
    if (a->mixBuffer_.size() < want) a->mixBuffer_.resize(want);
    bool restarted = false; // once per buffer: an empty looping track must not spin here
    while (done < want && v.playing) {
        // Loops without a gap inside one buffer: if 4096 bytes are wanted and 1000 remain, those
        // are mixed, the next read gives 0, the track goes back to its start and 3096 more follow.
        size_t n = v.track->read(a->mixBuffer_.data(), want - done);
        if (n > 0) {
            SDL_MixAudioFormat(stream + done, a->mixBuffer_.data(),
                               static_cast<SDL_AudioFormat>(a->outFormat_), static_cast<Uint32>(n), v.volume);
            done += n;
            restarted = false;
            continue;
        }
        if (!v.loop || restarted) {
            v.playing = false;
            break;
        }
        v.track->seek(0);
        restarted = true;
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
    // Every early return below leaves this in place, so an unknown clip, a missing mixer or a
    // failed start still counts as current music on the silent clock.
    kind_ = Kind::Silent;
    if (!clips_.count(id)) {
        log_->warning("audio: no clip " + id);
        return;
    }
    if (!mixer_) return;
    // Opening a track the mixer plays itself (the browser's Ogg music) can take a while: the
    // screen is drawn first, and the track starts where the silent clock has got to by then.
    if (decodeAfterPresent_ && !clips_.at(id).music) {
        pending_ = true;
        return;
    }
    start(id, loop);
}

void MixerAudio::presented() {
    if (!pending_) return;
    pending_ = false;
    if (music_.empty() || kind_ != Kind::Silent) return;
    // Saved before start() so the track can be moved to where the clock stood. applyPause() then
    // brings in a pauseMusic() made during the wait, as start() gives a stream only the focus
    // pause.
    double at = silentPosition_;
    start(music_, loop_);
    if (at > 0) setMusicPosition(at);
    applyPause();
}

void MixerAudio::start(const std::string& id, bool loop) {
    if (auto track = trackOf(id)) {
        // The hook goes in before the mutex is taken, and finds no track until voice_ is filled in
        // below.
        hook(true);
        std::lock_guard<std::mutex> lock(voiceMutex_);
        voice_.track = track;
        voice_.loop = loop;
        voice_.playing = true;
        voice_.paused = focusPaused_;
        voice_.volume = static_cast<int>(std::lround(volume_ * SDL_MIX_MAXVOLUME));
        kind_ = Kind::Stream;
    } else if (Mix_Music* m = musicOf(id)) {
        hook(false);
        if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
            log_->warning("audio: cannot play " + id + ": " + Mix_GetError());
            // kind_ is still Silent here, so the position keeps advancing without sound.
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
    // focusPaused_ is left alone: it follows the window and must hold for the next track too.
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
    // Two independent reasons to hold. If the game pauses and the window then loses and regains
    // focus, paused_ is still true and the music stays paused.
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
        return voice_.track ? voice_.track->position() : 0;
    }
    if (kind_ == Kind::Mixer) {
        // at() finds the clip because Kind::Mixer is set only for a loaded one, and loadClip()
        // stops the music before erasing it. A negative result means the position is unknown and
        // is given as 0.
        double p = Mix_GetMusicPosition(clips_.at(music_).music);
        return p >= 0 ? p : 0;
    }
    return kind_ == Kind::Silent ? silentPosition_ : 0;
}

void MixerAudio::setMusicPosition(double seconds) {
    seconds = std::max(0.0, seconds);
    if (kind_ == Kind::Stream) {
        // Fetched before locking, since clipLength() may call into SDL_mixer. An unknown length
        // (0) leaves the target unclamped here.
        double end = clipLength(music_);
        std::lock_guard<std::mutex> lock(voiceMutex_);
        if (voice_.track) voice_.track->seek(end > 0 ? std::min(seconds, end) : seconds);
    } else if (kind_ == Kind::Mixer) {
        if (Mix_SetMusicPosition(seconds) != 0)
            log_->warning("audio: cannot move " + music_ + " to " + std::to_string(seconds) +
                          "s: " + Mix_GetError());
    } else if (kind_ == Kind::Silent) {
        silentPosition_ = seconds;
    }
}

void MixerAudio::setMusicVolume(float volume) {
    // Kept even without a mixer, and read again by start() because playMusic() resets voice_. Both
    // routes are set at once; 0.5 becomes 64 of 128.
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
    // Channel -1 takes the first free one, so repeated calls overlap rather than cut each other
    // off.
    if (c.chunk) Mix_PlayChannel(-1, c.chunk, 0);
}

void MixerAudio::update(double dt) {
    if (music_.empty()) return;
    switch (kind_) {
    case Kind::Stream: {
        std::lock_guard<std::mutex> lock(voiceMutex_);
        // Cleared by the audio thread when a track runs out; a paused track still counts as
        // playing, so a pause does not end the music.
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
            // Keeps the overshoot so the loop does not drift: at 10.03 s of a 10 s track the clock
            // goes on from 0.03.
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
