// Loudness of the game's sounds, measured by EBU R128 (libebur128): integrated loudness in LUFS
// and true peak in dBTP. Music ("b_…", "battle_…", "boss_…") is shipped as Ogg Vorbis and
// normalised to -16 LUFS; effects are short WAV files normalised to -18 LUFS (a little under the
// music, so that a button blip sits on top of a track without jumping out of it). Every sound
// stays within 1 LU of its target and its true peak at or under -1 dBTP.
//
// A mono file is measured as one channel (no dual-mono weighting), as ffmpeg's ebur128 filter
// does by default. An effect shorter than one gating block (0.4 s) has no integrated loudness,
// so the generator pads effects with silence to at least kEffectMinSeconds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zk::assetcheck {

constexpr double kMusicTargetLufs = -16.0;
constexpr double kEffectTargetLufs = -18.0;
constexpr double kLoudnessToleranceLu = 1.0;
constexpr double kTruePeakCeilingDbtp = -1.0;
constexpr double kEffectMinSeconds = 0.5;
// The whole sound archive stays under 8 MB (8 × 2^20 bytes).
constexpr unsigned long long kSoundArchiveBudgetBytes = 8ull << 20;

// Music ids are "b_" / "battle_" / "boss_" + something; everything else is an effect.
bool isMusicName(const std::string& name);
double loudnessTarget(const std::string& name);

struct Loudness {
    double integrated = 0; // LUFS; -HUGE_VAL when the sound is silent or shorter than 0.4 s
    double truePeak = 0;   // dBTP; -HUGE_VAL for digital silence
};

// Interleaved samples in [-1, 1]. Throws std::runtime_error when libebur128 refuses the format.
Loudness measureLoudness(const std::vector<float>& samples, int channels, int rate);

struct DecodedSound {
    std::string format; // "wav" or "ogg"
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
    double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
};

// A 16-bit PCM WAV file or an Ogg Vorbis stream. Throws std::runtime_error for anything else.
DecodedSound decodeSound(const std::vector<uint8_t>& bytes);

struct SoundLevel {
    std::string name;
    std::string format;
    double seconds = 0;
    Loudness loudness;
    double target = 0;
    std::string problem; // empty when the sound meets its target, its ceiling and its format
};

// Decodes and measures one shipped sound and judges it against its name's target and format.
SoundLevel judgeSound(const std::string& name, const std::vector<uint8_t>& bytes);

// Every entry of the sound archive (an sqlar file), measured, in name order. Throws
// std::runtime_error when the archive cannot be read.
std::vector<SoundLevel> measureSoundArchive(const std::filesystem::path& archive);

// The table `zk_assetgen` writes beside the archive: one line per sound.
void writeLoudnessReport(const std::vector<SoundLevel>& levels, std::ostream& out);

} // namespace zk::assetcheck
