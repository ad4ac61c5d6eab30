/*
 * Encrypts and decrypts byte strings with AES-256-CBC under a key derived from a password and
 * salt, and converts between text, bytes and Base64. Calls without a key take both secrets from
 * the current game's settings through CurrentCipher; the others go through BuildAESKeys or receive
 * a finished cipher. Derived ciphers sit in a shared list guarded by a mutex, in front of which
 * each thread remembers the last one it used. Each thread also keeps one OpenSSL context for each
 * direction. Malformed stored data raises CipherError, while missing settings and library failures
 * raise std::runtime_error.
 */
#include "persistence/ZCryptoExtensions.h"

#include "engine/Game.h"
#include "persistence/GameSettings.h"

#include <openssl/evp.h>

#include <cstring>
#include <list>
#include <memory>
#include <mutex>

namespace {

constexpr std::uint8_t kBom[] = {0xEF, 0xBB, 0xBF};

// ---- UTF decoding ----------------------------------------------------------------------------

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Keeps the output well-formed UTF-8 whatever a decoder passes in, which is why decodeUtf32
    // needs no range check of its own.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// UTF-8 with every ill-formed sequence (maximal subpart) replaced by U+FFFD.
std::string decodeUtf8(const std::uint8_t* p, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        std::uint8_t b = p[i];
        if (b < 0x80) {
            out.push_back(char(b));
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0;
        // The second byte's range depends on the lead byte: E0 80 80 would be an overlong zero and
        // ED A0 80 a surrogate, and both are refused by these bounds.
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            appendUtf8(out, 0xFFFD);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j < size_t(len); ++j) {
            // A sequence cut off by the end of the input leaves j short of len and yields a single
            // U+FFFD.
            if (i + j >= n) break;
            std::uint8_t c = p[i + j];
            std::uint8_t l = j == 1 ? lo : 0x80, h = j == 1 ? hi : 0xBF;
            if (c < l || c > h) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (j == size_t(len)) {
            appendUtf8(out, cp);
            i += len;
        } else {
            appendUtf8(out, 0xFFFD);
            i += j;
        }
    }
    return out;
}

std::string decodeUtf16(const std::uint8_t* p, size_t n, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(p[i]) << 8 | p[i + 1]) : (std::uint32_t(p[i + 1]) << 8 | p[i]);
    };
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        std::uint32_t u = unit(i);
        // Without a low surrogate after it, a high one falls through to the replacement below, and
        // the unit that follows is decoded on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
            std::uint32_t u2 = unit(i + 2);
            if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00));
                // Together with the loop's own step this passes over both units of the pair.
                i += 2;
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    if (i < n) appendUtf8(out, 0xFFFD);
    return out;
}

std::string decodeUtf32(const std::uint8_t* p, size_t n, bool bigEndian) {
    std::string out;
    size_t i = 0;
    for (; i + 3 < n; i += 4) {
        std::uint32_t u = bigEndian ? (std::uint32_t(p[i]) << 24 | std::uint32_t(p[i + 1]) << 16 |
                                       std::uint32_t(p[i + 2]) << 8 | p[i + 3])
                                    : (std::uint32_t(p[i + 3]) << 24 | std::uint32_t(p[i + 2]) << 16 |
                                       std::uint32_t(p[i + 1]) << 8 | p[i]);
        appendUtf8(out, u);
    }
    // One to three bytes left over become a single U+FFFD.
    if (i < n) appendUtf8(out, 0xFFFD);
    return out;
}

// ---- derivation cache ------------------------------------------------------------------------

struct CacheEntry {
    std::string password;
    Bytes salt;
    AesCipher cipher;
};

// Guards g_cache, which all threads share.
std::mutex g_cacheMutex;
std::list<CacheEntry> g_cache; // most recently used first; a handful of pairs at most

// Returns a copy, since another thread may evict the entry once the lock is released. The lock is
// also held during a derivation, so two threads asking for the same new pair derive it only once.
AesCipher cachedCipher(const std::string& password, const Bytes& salt) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
        if (it->password == password && it->salt == salt) {
            // splice relinks the node at the front without copying it or deriving again.
            if (it != g_cache.begin()) g_cache.splice(g_cache.begin(), g_cache, it);
            return g_cache.front().cipher;
        }
    }
    g_cache.push_front({password, salt, ZCryptoExtensions::DeriveAESKeys(password, salt)});
    // The new entry is at the front, so the one dropped is the least recently used.
    if (g_cache.size() > 8) g_cache.pop_back();
    return g_cache.front().cipher;
}

// Holds one salt text beside its decoded bytes; the two must change together.
struct SaltCache {
    std::string text;
    Bytes bytes;
};

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

const EVP_CIPHER* aes256cbc() {
    // Fetched once: the implicit lookup behind EVP_aes_256_cbc() costs more than encrypting a
    // short value.
    static const EVP_CIPHER* cipher = [] {
        // A failed fetch returns null, and the built-in cipher description then takes its place.
        // The result is kept for the life of the process.
        const EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        return c ? c : EVP_aes_256_cbc();
    }();
    return cipher;
}

// A context per thread and direction that keeps its key schedule: an operation under the same key
// only resets the IV.
EVP_CIPHER_CTX* keyedCtx(const AesCipher& c, bool encrypt) {
    struct Slot {
        std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx;
        std::array<std::uint8_t, 32> key{};
        bool keyed = false;
    };
    // Encryption and decryption need separate slots because the key schedule is set up for one
    // direction. The slot owns its context, so callers must not free the pointer, and the next
    // call for the same direction on this thread resets it.
    thread_local Slot slots[2];
    Slot& s = slots[encrypt ? 1 : 0];
    if (!s.ctx) s.ctx.reset(EVP_CIPHER_CTX_new());
    if (!s.ctx) throw std::runtime_error("cannot create a cipher context");
    int ok;
    if (s.keyed && s.key == c.key) {
        // Null for the cipher and the key leaves both as they are. Setting the IV also restarts
        // the chaining, so nothing carries over from the previous message.
        ok = EVP_CipherInit_ex(s.ctx.get(), nullptr, nullptr, nullptr, c.iv.data(), encrypt ? 1 : 0);
    } else {
        // Cleared before the call so that a failed setup cannot leave the slot matching its old
        // key; the next use then does a full setup.
        s.keyed = false;
        ok = EVP_CipherInit_ex(s.ctx.get(), aes256cbc(), nullptr, c.key.data(), c.iv.data(), encrypt ? 1 : 0);
        if (ok == 1) {
            s.key = c.key;
            s.keyed = true;
        }
    }
    if (ok != 1) throw std::runtime_error("cannot set up the cipher");
    return s.ctx.get();
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a Base64 character, or -1 for any other, "=" included.
int b64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

// ---- secrets ---------------------------------------------------------------------------------

std::string ZCryptoExtensions::PublicKey2Str() {
    // What comes back is the password setting itself, used as input to the key derivation.
    const std::string& pw = GameSettings::of(eng::currentGame()).pref_password;
    if (pw.empty()) throw std::runtime_error("the preference cipher has no password (pref_password)");
    return pw;
}

Bytes ZCryptoExtensions::PublicKey() {
    const std::string& text = GameSettings::of(eng::currentGame()).pref_salt;
    if (text.empty()) throw std::runtime_error("the preference cipher has no salt (pref_salt)");
    // Decoded once per salt text; a thread-local slot keeps this free of locks.
    thread_local SaltCache cache;
    // The cached text starts empty and an empty setting was refused above, so the first call on a
    // thread decodes.
    if (cache.text != text) {
        // Decoding goes into a local, so a failure leaves the cached text and bytes matching each
        // other.
        Bytes b;
        if (!TryFromBase64(text, b))
            throw std::runtime_error("the preference salt (pref_salt) is not Base64");
        cache.text = text;
        cache.bytes = std::move(b);
    }
    return cache.bytes;
}

// The reference points at a thread-local object: it must not be handed to another thread, and a
// later call after a change of settings overwrites what it refers to.
const AesCipher& ZCryptoExtensions::CurrentCipher() {
    const GameSettings& s = GameSettings::of(eng::currentGame());
    // Fast path: the same secrets as last time on this thread.
    thread_local AesCipher last;
    thread_local bool haveLast = false;
    thread_local std::string lastPassword, lastSalt;
    // Comparing the settings on every call is what makes a changed password or salt take effect
    // without any explicit reset.
    if (haveLast && lastPassword == s.pref_password && lastSalt == s.pref_salt) return last;
    std::string pw = PublicKey2Str();
    Bytes salt = PublicKey();
    last = cachedCipher(pw, salt);
    // Recorded only after the steps that can throw for a missing or malformed setting, so such a
    // failure is not remembered as a valid cipher.
    haveLast = true;
    lastPassword = s.pref_password;
    lastSalt = s.pref_salt;
    return last;
}

// ---- text and bytes --------------------------------------------------------------------------

Bytes ZCryptoExtensions::StringToBytes(std::string_view source) {
    // Empty text gets no mark either, and the empty result passes through encryption and
    // decryption unchanged.
    if (source.empty()) return {};
    Bytes out;
    out.reserve(source.size() + 3);
    out.insert(out.end(), std::begin(kBom), std::end(kBom));
    out.insert(out.end(), source.begin(), source.end());
    return out;
}

std::string ZCryptoExtensions::BytesToString(const Bytes& source) {
    const std::uint8_t* p = source.data();
    size_t n = source.size();
    if (n == 0) return "";
    // Tested ahead of the two-byte marks, since FF FE 00 00 would otherwise be taken for UTF-16.
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0)
        return decodeUtf32(p + 4, n - 4, false);
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
        return decodeUtf32(p + 4, n - 4, true);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return decodeUtf8(p + 3, n - 3);
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return decodeUtf16(p + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return decodeUtf16(p + 2, n - 2, true);
    return decodeUtf8(p, n);
}

// ---- derivation ------------------------------------------------------------------------------

AesCipher ZCryptoExtensions::DeriveAESKeys(const std::string& keyStr, const Bytes& key) {
    AesCipher c;
    if (PKCS5_PBKDF2_HMAC(keyStr.data(), int(keyStr.size()), key.data(), int(key.size()), kIterations,
                          EVP_sha1(), int(c.key.size()), c.key.data()) != 1)
        throw std::runtime_error("key derivation failed");
    // A restarted derivation yields the same stream, so the IV is the key's first 16 bytes.
    std::memcpy(c.iv.data(), c.key.data(), c.iv.size());
    return c;
}

// Despite the name, a pair that is still in the shared list is looked up and not derived again.
void ZCryptoExtensions::BuildAESKeys(AesCipher& cipher, const std::string& keyStr, const Bytes& key) {
    cipher = cachedCipher(keyStr, key);
}

// ---- AES -------------------------------------------------------------------------------------

Bytes ZCryptoExtensions::EncryptWithAES(const Bytes& source) {
    // CurrentCipher runs before the source is examined, so missing settings throw even for empty
    // input.
    return EncryptWithAES(source, CurrentCipher());
}

Bytes ZCryptoExtensions::EncryptWithAES(const Bytes& source, const std::string& keyStr, const Bytes& key) {
    // Returning here spares a key derivation when there is nothing to encrypt.
    if (source.empty()) return {};
    AesCipher c;
    BuildAESKeys(c, keyStr, key);
    return EncryptWithAES(source, c);
}

Bytes ZCryptoExtensions::EncryptWithAES(const Bytes& source, const AesCipher& cipher) {
    if (source.empty()) return {};
    EVP_CIPHER_CTX* ctx = keyedCtx(cipher, true);
    // Padding adds 1 to 16 bytes: 5 bytes become 16, and 32 become 48. One extra block is
    // therefore enough.
    Bytes out(source.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_EncryptUpdate(ctx, out.data(), &n1, source.data(), int(source.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, out.data() + n1, &n2) != 1)
        throw std::runtime_error("encryption failed");
    // n1 counts the bytes from the update and n2 those from the final step, which writes directly
    // behind them.
    out.resize(size_t(n1 + n2));
    return out;
}

Bytes ZCryptoExtensions::DecryptWithAES(const Bytes& source) {
    return DecryptWithAES(source, CurrentCipher());
}

Bytes ZCryptoExtensions::DecryptWithAES(const Bytes& source, const std::string& keyStr, const Bytes& key) {
    if (source.empty()) return {};
    AesCipher c;
    BuildAESKeys(c, keyStr, key);
    return DecryptWithAES(source, c);
}

Bytes ZCryptoExtensions::DecryptWithAES(const Bytes& source, const AesCipher& cipher) {
    if (source.empty()) return {};
    // Padded CBC output is always whole blocks, so another length can be refused before a context
    // is touched.
    if (source.size() % 16 != 0) throw CipherError("ciphertext length is not a multiple of 16 bytes");
    EVP_CIPHER_CTX* ctx = keyedCtx(cipher, false);
    // OpenSSL asks for a block of room beyond the input length here, although the plain text ends
    // up shorter than the source.
    Bytes out(source.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_DecryptUpdate(ctx, out.data(), &n1, source.data(), int(source.size())) != 1)
        throw std::runtime_error("decryption failed");
    // The padding is checked only in this last step, so a wrong key or damaged data typically
    // surfaces here and not in the update.
    if (EVP_DecryptFinal_ex(ctx, out.data() + n1, &n2) != 1) throw CipherError("padding is invalid");
    out.resize(size_t(n1 + n2));
    return out;
}

// ---- Base64 ----------------------------------------------------------------------------------

std::string ZCryptoExtensions::ToBase64(const Bytes& bytes) {
    std::string out;
    // Rounds up to whole groups of four: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form 24 bits that are cut into four 6-bit indexes: 4D 61 6E gives 19, 22, 5
        // and 46, which is "TWFu".
        std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out.push_back(kB64[(v >> 18) & 63]);
        out.push_back(kB64[(v >> 12) & 63]);
        out.push_back(kB64[(v >> 6) & 63]);
        out.push_back(kB64[v & 63]);
    }
    // One byte left over gives two letters and "==", as 4D gives "TQ=="; two bytes give three
    // letters and one "=".
    if (i < bytes.size()) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint32_t(bytes[i + 1]) << 8;
        out.push_back(kB64[(v >> 18) & 63]);
        out.push_back(kB64[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

bool ZCryptoExtensions::TryFromBase64(std::string_view text, Bytes& out) {
    // After a refusal out may hold the groups decoded so far, so callers must go by the result.
    // Empty text succeeds with no bytes.
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int a = b64Value(text[i]), b = b64Value(text[i + 1]);
        // -2 stands for padding, which counts only in the last group; elsewhere "=" goes to
        // b64Value and comes back as -1, an invalid character.
        int c = text[i + 2] == '=' && last ? -2 : b64Value(text[i + 2]);
        int d = text[i + 3] == '=' && last ? -2 : b64Value(text[i + 3]);
        // The last condition refuses a group such as "AB=C", where a letter follows the padding.
        if (a < 0 || b < 0 || c == -1 || d == -1 || (c == -2 && d != -2)) return false;
        std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 |
                          std::uint32_t(c < 0 ? 0 : c) << 6 | std::uint32_t(d < 0 ? 0 : d);
        out.push_back(std::uint8_t(v >> 16));
        // Each padding character drops one byte, so "TQ==" yields just 4D.
        if (c >= 0) out.push_back(std::uint8_t(v >> 8));
        if (d >= 0) out.push_back(std::uint8_t(v));
    }
    return true;
}

// For stored data, where bad Base64 is reported like other malformed ciphertext; PublicKey calls
// TryFromBase64 directly to raise its own message.
Bytes ZCryptoExtensions::FromBase64(std::string_view text) {
    Bytes out;
    if (!TryFromBase64(text, out)) throw CipherError("stored text is not valid Base64");
    return out;
}
