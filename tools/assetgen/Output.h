// File formats the generator writes: PNG pictures, WAV sounds and sqlar archives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zk::art {

// 8-bit RGBA PNG without time stamps or text chunks, so equal pixels give equal bytes.
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h);
// Reads an 8-bit RGBA PNG written by encodePng (or any PNG libpng can turn into RGBA).
std::vector<uint8_t> decodePng(const std::vector<uint8_t>& bytes, int& w, int& h);

// 16-bit PCM WAV from samples in [-1, 1]; `channels` interleaved.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate, int channels);

struct WavInfo {
    int sampleRate = 0, channels = 0, bitsPerSample = 0;
    size_t frames = 0;
    double seconds() const { return sampleRate ? double(frames) / sampleRate : 0; }
};
// Parses the header of a PCM WAV; throws std::runtime_error when it is not one.
WavInfo readWavInfo(const std::vector<uint8_t>& bytes);

struct ArchiveEntry {
    std::string name;
    std::vector<uint8_t> data;
    // zlib form of `data` when that is smaller, made ahead (in parallel) by packEntry; when
    // empty, writeSqlar packs the entry itself.
    std::vector<uint8_t> packed{};
    bool packedChecked = false;
};
// Fills `packed` (left empty when compression does not make the entry smaller).
void packEntry(ArchiveEntry& e);
// Writes a standard sqlar archive (as `sqlite3 -A` makes) at `path`, replacing it atomically.
// Entries are stored in name order with mode 0644 and mtime 0; data is zlib-compressed when
// that is smaller.
void writeSqlar(const std::filesystem::path& path, std::vector<ArchiveEntry> entries);
// Reads one entry back (decompressed); empty optional-like: returns false when absent.
bool readSqlarEntry(const std::filesystem::path& path, const std::string& name, std::vector<uint8_t>& out);
std::vector<std::string> listSqlar(const std::filesystem::path& path);

// Writes `bytes` to `path` through a temporary file and a rename; creates parent folders.
void writeFileAtomic(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::filesystem::path& path);

} // namespace zk::art
