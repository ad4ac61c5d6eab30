/*
 * Hands out the cipher password and the decoded salt from a game's settings, throwing when either
 * is empty.
 */
#include "persistence/SaveSecrets.h"

#include "engine/Game.h"
#include "persistence/Base64.h"
#include "persistence/GameSettings.h"

#include <stdexcept>

namespace {

struct SaltCache {
    std::string text;
    Bytes bytes;
};

} // namespace

std::string SaveSecrets::password(const GameSettings& s) {
    if (s.pref_password.empty())
        throw std::runtime_error("the preference cipher has no password (pref_password)");
    return s.pref_password;
}

Bytes SaveSecrets::salt(const GameSettings& s) {
    const std::string& text = s.pref_salt;
    if (text.empty()) throw std::runtime_error("the preference cipher has no salt (pref_salt)");
    // Decoded once per salt text; a thread-local slot keeps this free of locks.
    thread_local SaltCache cache;
    // The slot starts with an empty text, which was refused above, so the first call decodes. The
    // slot changes only after a successful decode; a bad salt leaves the previous pair intact.
    if (cache.text != text) {
        Bytes b;
        if (!Base64::tryDecode(text, b))
            throw std::runtime_error("the preference salt (pref_salt) is not Base64");
        cache.text = text;
        cache.bytes = std::move(b);
    }
    return cache.bytes;
}
