/*
 * Turns pixels, samples and named blobs into PNG, WAV and sqlar bytes, and reads those formats
 * back. The PNG and WAV functions work on byte vectors in memory, while the sqlar functions work
 * on database files through SQLite. Both file writers fill a .tmp sibling and rename it over the
 * target as their last step, so a throw before that leaves the old file as it was. Entries may go
 * through packEntry before writeSqlar, which otherwise packs them itself. readSqlarEntry and
 * listSqlar signal failure by false or an empty list instead of throwing.
 */
#include "tools/assetgen/Output.h"

#include <png.h>
#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zk::art {

namespace fs = std::filesystem;

// ---- PNG --------------------------------------------------------------------------------

namespace {
void pngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}
void pngFlush(png_structp) {}
// libpng requires that an error callback does not return. The exception unwinds to the catch
// blocks in encodePng and decodePng, which free the libpng structs before passing it on.
void pngError(png_structp png, png_const_charp msg) {
    throw std::runtime_error(std::string("png: ") + msg);
}
void pngWarning(png_structp, png_const_charp) {}

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};
void pngRead(png_structp png, png_bytep data, png_size_t len) {
    auto* c = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (c->pos + len > c->bytes->size()) png_error(png, "truncated");
    std::memcpy(data, c->bytes->data() + c->pos, len);
    c->pos += len;
}
} // namespace

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png_create_info_struct(png);
    try {
        png_set_write_fn(png, &out, pngWrite, pngFlush);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 4);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y)
            png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * w * 4]));
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> decodePng(const std::vector<uint8_t>& bytes, int& w, int& h) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8)) throw std::runtime_error("not a PNG file");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    ReadCursor cur{&bytes, 0};
    try {
        png_set_read_fn(png, &cur, pngRead);
        png_read_info(png, info);
        // These four transforms bring the input layouts to 4 bytes per pixel: palette, low-bit
        // grey and tRNS are expanded, 16-bit channels cut to 8, grey becomes RGB, and an opaque
        // alpha is added where the picture has none. The size of out and the row pointers below
        // rely on that.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        w = int(png_get_image_width(png, info));
        h = int(png_get_image_height(png, info));
        out.resize(size_t(w) * h * 4);
        std::vector<png_bytep> rows(h);
        for (int y = 0; y < h; ++y)
            rows[y] = &out[size_t(y) * w * 4];
        png_read_image(png, rows.data());
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

// ---- WAV --------------------------------------------------------------------------------

namespace {
void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
uint32_t get32(const std::vector<uint8_t>& b, size_t p) {
    return uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 | uint32_t(b[p + 3]) << 24;
}
uint16_t get16(const std::vector<uint8_t>& b, size_t p) {
    return uint16_t(b[p] | b[p + 1] << 8);
}
} // namespace

std::vector<uint8_t> encodeWav(const std::vector<float>& s, int rate, int channels) {
    std::vector<uint8_t> o;
    uint32_t dataBytes = uint32_t(s.size() * 2);
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data chunk header make 36, plus the samples.
    put32(o, 36 + dataBytes);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(o, 16);
    put16(o, 1);
    put16(o, uint16_t(channels));
    put32(o, uint32_t(rate));
    put32(o, uint32_t(rate * channels * 2));
    put16(o, uint16_t(channels * 2));
    put16(o, 16);
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    put32(o, dataBytes);
    o.reserve(o.size() + dataBytes);
    for (float v : s) {
        // Clamping comes first so that loud samples saturate instead of wrapping in int16. Half is
        // then added away from zero because the int cast truncates: 0.5 becomes 16383.5 and then
        // 16384, -0.5 becomes -16384, and -1 ends at -32767.
        float x = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
        int q = int(x < 0 ? x - 0.5f : x + 0.5f);
        put16(o, uint16_t(int16_t(q)));
    }
    return o;
}

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, and returns at the first
// data chunk. The fmt chunk has to come before it, since the frame count is computed from the
// channels and bits found there.
WavInfo readWavInfo(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        throw std::runtime_error("not a WAV file");
    WavInfo info;
    size_t p = 12;
    bool haveFmt = false;
    while (p + 8 <= b.size()) {
        uint32_t len = get32(b, p + 4);
        if (!std::memcmp(b.data() + p, "fmt ", 4) && p + 8 + 16 <= b.size()) {
            if (get16(b, p + 8) != 1) throw std::runtime_error("WAV is not PCM");
            info.channels = get16(b, p + 10);
            info.sampleRate = int(get32(b, p + 12));
            info.bitsPerSample = get16(b, p + 22);
            haveFmt = true;
        } else if (!std::memcmp(b.data() + p, "data", 4)) {
            if (!haveFmt || info.channels == 0 || info.bitsPerSample == 0)
                throw std::runtime_error("WAV data before fmt");
            // The stated length may exceed what the file holds, so the smaller of the two counts.
            // With 16-bit stereo, 1000 bytes at 4 per frame give 250 frames.
            size_t avail = std::min<size_t>(len, b.size() - (p + 8));
            info.frames = avail / (size_t(info.channels) * info.bitsPerSample / 8);
            return info;
        }
        // Chunks start on even offsets: a 5-byte chunk is followed by one pad byte, so p moves on
        // by 14.
        p += 8 + len + (len & 1);
    }
    throw std::runtime_error("WAV without data chunk");
}

// ---- files ------------------------------------------------------------------------------

void writeFileAtomic(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) throw std::runtime_error("cannot write " + tmp.string());
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// ---- sqlar ------------------------------------------------------------------------------

namespace {
struct Db {
    sqlite3* db = nullptr;
    // A Stmt must be declared after its Db: locals are destroyed in reverse order, and
    // sqlite3_close refuses a connection that still has unfinalized statements.
    ~Db() {
        if (db) sqlite3_close(db);
    }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error("sqlar: " + m);
        }
    }
};
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};
} // namespace

void packEntry(ArchiveEntry& e) {
    uLongf bound = compressBound(uLong(e.data.size()));
    std::vector<uint8_t> z(bound);
    // bound goes in as the buffer size and comes out as the compressed size. The packed form must
    // be strictly smaller, because readSqlarEntry takes a blob as long as sz to be uncompressed.
    if (compress(z.data(), &bound, e.data.data(), uLong(e.data.size())) == Z_OK && bound < e.data.size()) {
        z.resize(bound);
        e.packed = std::move(z);
    } else {
        e.packed.clear();
    }
    // Marks the attempt as done, so an empty packed now means store raw and writeSqlar does not
    // compress again.
    e.packedChecked = true;
}

void writeSqlar(const fs::path& path, std::vector<ArchiveEntry> entries) {
    // Name order makes the row order independent of the order in which the caller collected the
    // entries. Two entries with the same name break the primary key, and the throw then comes
    // before the rename.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    std::error_code ec;
    // A leftover from an interrupted run would be opened as an existing database and could make
    // CREATE TABLE fail. A missing file is no error here, hence ec.
    fs::remove(tmp, ec);
    {
        Db d;
        if (sqlite3_open(tmp.c_str(), &d.db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + tmp.string());
        // The page size has to be set before the first table is created. A rollback journal is not
        // needed, since a failed run leaves its damage in the temporary file and not in the
        // target.
        d.exec("PRAGMA journal_mode=OFF; PRAGMA page_size=4096;");
        d.exec("CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB)");
        d.exec("BEGIN");
        Stmt st;
        if (sqlite3_prepare_v2(d.db, "INSERT INTO sqlar(name, mode, mtime, sz, data) VALUES(?, ?, 0, ?, ?)",
                               -1, &st.s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlar: ") + sqlite3_errmsg(d.db));
        for (auto& e : entries) {
            if (!e.packedChecked) packEntry(e);
            bool packed = !e.packed.empty();
            // A statement that has been stepped must be reset before new values can be bound.
            sqlite3_reset(st.s);
            sqlite3_bind_text(st.s, 1, e.name.c_str(), int(e.name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st.s, 2, 0100644);
            // sz is the uncompressed size even for packed entries.
            sqlite3_bind_int64(st.s, 3, sqlite3_int64(e.data.size()));
            if (packed)
                sqlite3_bind_blob(st.s, 4, e.packed.data(), int(e.packed.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_blob(st.s, 4, e.data.data(), int(e.data.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st.s) != SQLITE_DONE)
                throw std::runtime_error("sqlar: cannot store " + e.name + ": " + sqlite3_errmsg(d.db));
        }
        // After the commit the scope ends, which finalizes the statement and closes the database,
        // so the rename moves a complete file.
        d.exec("COMMIT");
    }
    fs::rename(tmp, path);
}

bool readSqlarEntry(const fs::path& path, const std::string& name, std::vector<uint8_t>& out) {
    Db d;
    if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    Stmt st;
    if (sqlite3_prepare_v2(d.db, "SELECT sz, data FROM sqlar WHERE name = ?", -1, &st.s, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(st.s, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.s) != SQLITE_ROW) return false;
    size_t sz = size_t(sqlite3_column_int64(st.s, 0));
    const uint8_t* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st.s, 1));
    size_t n = size_t(sqlite3_column_bytes(st.s, 1));
    // Equal lengths mean the bytes were stored raw; an empty entry has 0 on both sides and ends
    // here too.
    if (n == sz) {
        out.assign(blob, blob + n);
        return true;
    }
    out.resize(sz);
    uLongf len = uLongf(sz);
    if (uncompress(out.data(), &len, blob, uLong(n)) != Z_OK || len != sz) return false;
    return true;
}

std::vector<std::string> listSqlar(const fs::path& path) {
    std::vector<std::string> names;
    Db d;
    if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return names;
    Stmt st;
    if (sqlite3_prepare_v2(d.db, "SELECT name FROM sqlar ORDER BY name", -1, &st.s, nullptr) != SQLITE_OK)
        return names;
    while (sqlite3_step(st.s) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    return names;
}

} // namespace zk::art
