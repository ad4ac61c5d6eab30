// The characters: ids, display names and picture names (story bodies, talk icons, cut-ins are
// named after characterImage).
//   DefineCharacter::characterName[DefineCharacter::Milte]  // "ミルテ"
#pragma once

#include <string>
#include <vector>

class DefineCharacter {
  public:
    enum characterType : int {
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
    // Indexed by characterType (No .. TV); Max has no entry.
    static const std::vector<std::string> characterName;
    static const std::vector<std::string> characterImage;
    // Safe lookups: "" for an id outside the table.
    static std::string nameOf(int type);
    static std::string imageOf(int type);
};
