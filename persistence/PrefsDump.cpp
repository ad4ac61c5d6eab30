#include "persistence/PrefsDump.h"

#include "persistence/Keys.h"
#include "persistence/SaveCipher.h"

std::optional<std::string> decryptStoredValue(const eng::IPrefStorage& storage, const std::string& key) {
    if (!storage.has(key)) return std::nullopt;
    return Utf8Text::fromBytes(SaveCipher::decrypt(Base64::decode(storage.get(key))));
}

int runPrefsDump(eng::IPrefStorage& storage, bool raw, std::ostream& out) {
    int rc = 0;
    for (const auto& info : prefkey::kAll) {
        std::string key(info.name);
        if (!storage.has(key)) continue;
        if (raw) {
            out << key << " " << storage.get(key) << "\n";
            continue;
        }
        try {
            out << key << " " << *decryptStoredValue(storage, key) << "\n";
        } catch (const CipherError& e) {
            out << key << " (cannot be decoded: " << e.what() << ")\n";
            rc = 1;
        }
    }
    return rc;
}
