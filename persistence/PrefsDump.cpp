/*
 * Walks the key catalogue and prints the values the storage holds, skipping absent keys. A
 * CipherError makes the result 1 but the walk goes on; other exceptions end it. Raw mode does not
 * use the cipher.
 */
#include "persistence/PrefsDump.h"

#include "engine/Game.h"
#include "persistence/Keys.h"
#include "persistence/SaveCipher.h"

std::optional<std::string> decryptStoredValue(const eng::IPrefStorage& storage, const AesCipher& cipher,
                                              const std::string& key) {
    if (!storage.has(key)) return std::nullopt;
    // Undoes the storage layers from the outside in: Base64 text, ciphertext, then UTF-8 bytes.
    return Utf8Text::fromBytes(SaveCipher::decrypt(Base64::decode(storage.get(key)), cipher));
}

int runPrefsDump(eng::Game& game, bool raw, std::ostream& out) {
    eng::IPrefStorage& storage = game.prefs();
    int rc = 0;
    for (const auto& info : prefkey::kAll) {
        std::string key(info.name);
        if (!storage.has(key)) continue;
        if (raw) {
            out << key << " " << storage.get(key) << "\n";
            continue;
        }
        try {
            // The dereference relies on the has(key) check above.
            out << key << " " << *decryptStoredValue(storage, SaveCipher::of(game), key) << "\n";
        } catch (const CipherError& e) {
            out << key << " (cannot be decoded: " << e.what() << ")\n";
            rc = 1;
        }
    }
    return rc;
}
