/*
 * Keeps display names and picture names in two parallel tables that share one index, the character
 * id, with range-checked lookups.
 */
#include "shell/DefineCharacter.h"

const std::vector<std::string> DefineCharacter::characterName = {"",       "ペルカ", "ミルテ", "スズネ",
                                                                 "ネココ", "ロコナ", "ピタン", "テレビ"};
const std::vector<std::string> DefineCharacter::characterImage = {"",       "pelka",  "milte", "suzune",
                                                                  "nekoko", "rokona", "pitan", ""};

// The range test comes first because the vector's operator[] does not check: 7 reads the last
// entry, 8 or -1 gets "".
std::string DefineCharacter::nameOf(int type) {
    return type >= 0 && type < static_cast<int>(characterName.size()) ? characterName[type] : "";
}
std::string DefineCharacter::imageOf(int type) {
    return type >= 0 && type < static_cast<int>(characterImage.size()) ? characterImage[type] : "";
}
