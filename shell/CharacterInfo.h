// The characters: ids, display names and picture names (story bodies, talk icons, cut-ins are
// named after characterImage).
//   CharacterInfo::characterName[CharacterInfo::Milte]  // "ミルテ"
#pragma once

#include <string>
#include <vector>

class CharacterInfo {
  public:
    enum CharacterType : int {
        No = 0,
        Pelka = 1,
        Milte = 2,
        Suzune = 3,
        Nekoko = 4,
        Rokona = 5,
        Pitan = 6,
        TV = 7,
        Max = 8
    };
    // Indexed by CharacterType (No .. TV); Max has no entry.
    static const std::vector<std::string> characterName;
    static const std::vector<std::string> characterImage;
    // Safe lookups: "" for an id outside the table.
    static std::string nameOf(int type);
    static std::string imageOf(int type);
};
