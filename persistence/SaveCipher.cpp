/*
 * Derives the save's AES key and IV from the two secrets in the game's settings, and encrypts or
 * decrypts values with them. Three layers avoid repeated work: `of` remembers the last secrets per
 * thread, cachedCipher shares derived pairs across threads under a mutex, and keyedCtx keeps a
 * keyed OpenSSL context per thread and direction. The overloads taking a password and salt go
 * through the same cache and end in the ones taking an AesCipher.
 */
#include "persistence/SaveCipher.h"

#include "engine/Game.h"
#include "persistence/GameSettings.h"
#include "persistence/SaveSecrets.h"

#include <openssl/evp.h>

#include <cstring>
#include <list>
#include <memory>
#include <mutex>

namespace {

// ---- derivation cache ------------------------------------------------------------------------

struct CacheEntry {
    std::string password;
    Bytes salt;
    AesCipher cipher;
};

// Guards g_cache and is held through a derivation too, so threads asking for the same pair derive
// it once. deriveKeys must therefore not call back into the cache: the mutex is not recursive.
std::mutex g_cacheMutex;
std::list<CacheEntry> g_cache; // most recently used first; a handful of pairs at most

AesCipher cachedCipher(const std::string& password, const Bytes& salt) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
        if (it->password == password && it->salt == salt) {
            if (it != g_cache.begin()) g_cache.splice(g_cache.begin(), g_cache, it);
            return g_cache.front().cipher;
        }
    }
    // A derivation that throws adds nothing. The ninth pair pushes out the least recently used
    // one; callers hold copies, so dropping it does not affect them.
    g_cache.push_front({password, salt, SaveCipher::deriveKeys(password, salt)});
    if (g_cache.size() > 8) g_cache.pop_back();
    return g_cache.front().cipher;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

const EVP_CIPHER* aes256cbc() {
    // Fetched once: the implicit lookup behind EVP_aes_256_cbc() costs more than encrypting a
    // short value.
    static const EVP_CIPHER* cipher = [] {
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
    thread_local Slot slots[2];
    Slot& s = slots[encrypt ? 1 : 0];
    if (!s.ctx) s.ctx.reset(EVP_CIPHER_CTX_new());
    if (!s.ctx) throw std::runtime_error("cannot create a cipher context");
    int ok;
    if (s.keyed && s.key == c.key) {
        // Null for cipher and key keeps the expanded key in the context; the IV is given each time
        // because CBC chaining has moved on.
        ok = EVP_CipherInit_ex(s.ctx.get(), nullptr, nullptr, nullptr, c.iv.data(), encrypt ? 1 : 0);
    } else {
        // Cleared first, so that a failed setup is not taken for a usable key on the next call.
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

} // namespace

const AesCipher& SaveCipher::of(eng::Game& game) {
    const GameSettings& s = GameSettings::of(game);
    // Fast path: the same secrets as last time on this thread.
    thread_local AesCipher last;
    thread_local bool haveLast = false;
    thread_local std::string lastPassword, lastSalt;
    // Compares the settings' strings as they stand, before SaveSecrets works on them. The
    // reference returned is to this thread's `last`, so a call for other secrets on the same
    // thread changes what it refers to.
    if (haveLast && lastPassword == s.pref_password && lastSalt == s.pref_salt) return last;
    std::string pw = SaveSecrets::password(s);
    Bytes salt = SaveSecrets::salt(s);
    // Nothing is remembered until both secrets and the derivation have succeeded, so a throw up to
    // here leaves the previous set consistent.
    last = cachedCipher(pw, salt);
    haveLast = true;
    lastPassword = s.pref_password;
    lastSalt = s.pref_salt;
    return last;
}

// ---- derivation ------------------------------------------------------------------------------

AesCipher SaveCipher::deriveKeys(const std::string& keyStr, const Bytes& key) {
    AesCipher c;
    if (PKCS5_PBKDF2_HMAC(keyStr.data(), int(keyStr.size()), key.data(), int(key.size()), kIterations,
                          EVP_sha1(), int(c.key.size()), c.key.data()) != 1)
        throw std::runtime_error("key derivation failed");
    // A restarted derivation yields the same stream, so the IV is the key's first 16 bytes.
    std::memcpy(c.iv.data(), c.key.data(), c.iv.size());
    return c;
}

void SaveCipher::buildKeys(AesCipher& cipher, const std::string& keyStr, const Bytes& key) {
    cipher = cachedCipher(keyStr, key);
}

// ---- AES -------------------------------------------------------------------------------------

Bytes SaveCipher::encrypt(const Bytes& source, const std::string& keyStr, const Bytes& key) {
    if (source.empty()) return {};
    AesCipher c;
    buildKeys(c, keyStr, key);
    return encrypt(source, c);
}

Bytes SaveCipher::encrypt(const Bytes& source, const AesCipher& cipher) {
    if (source.empty()) return {};
    EVP_CIPHER_CTX* ctx = keyedCtx(cipher, true);
    // Padding adds 1 to 16 bytes, so 16 extra is enough: 5 bytes give n1 = 0 and n2 = 16, and 16
    // bytes give 16 and 16, the second being a full block of padding.
    Bytes out(source.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_EncryptUpdate(ctx, out.data(), &n1, source.data(), int(source.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, out.data() + n1, &n2) != 1)
        throw std::runtime_error("encryption failed");
    out.resize(size_t(n1 + n2));
    return out;
}

Bytes SaveCipher::decrypt(const Bytes& source, const std::string& keyStr, const Bytes& key) {
    if (source.empty()) return {};
    AesCipher c;
    buildKeys(c, keyStr, key);
    return decrypt(source, c);
}

Bytes SaveCipher::decrypt(const Bytes& source, const AesCipher& cipher) {
    if (source.empty()) return {};
    if (source.size() % 16 != 0) throw CipherError("ciphertext length is not a multiple of 16 bytes");
    EVP_CIPHER_CTX* ctx = keyedCtx(cipher, false);
    Bytes out(source.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_DecryptUpdate(ctx, out.data(), &n1, source.data(), int(source.size())) != 1)
        throw std::runtime_error("decryption failed");
    // The last block is held back until here, where its padding is stripped: 32 bytes made from a
    // 16-byte value give n1 = 16 and n2 = 0. A wrong key or changed data can show up here as bad
    // padding.
    if (EVP_DecryptFinal_ex(ctx, out.data() + n1, &n2) != 1) throw CipherError("padding is invalid");
    out.resize(size_t(n1 + n2));
    return out;
}
