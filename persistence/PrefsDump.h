// `zarvok prefs dump`: every key of the catalogue present in a preference storage, one
// "KEY VALUE" line each in catalogue order, with the decrypted value or (raw) the stored text.
// Reads the game's preference storage with the cipher of the game's settings. Returns 0, or 1 when
// a value cannot be decoded (its line then says so instead of showing a value).
#pragma once

#include "engine/Services.h"
#include "persistence/SaveCipher.h"

#include <optional>
#include <ostream>
#include <string>

int runPrefsDump(eng::Game& game, bool raw, std::ostream& out);

// The decrypted text of one stored value of `storage` (nothing when the key is absent); throws
// CipherError when the stored text cannot be decoded.
std::optional<std::string> decryptStoredValue(const eng::IPrefStorage& storage, const AesCipher& cipher,
                                              const std::string& key);
