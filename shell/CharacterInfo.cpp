/*
 * Holds two parallel tables indexed by character id, read through lookups that check the range
 * first.
 */
#include "shell/CharacterInfo.h"

const std::vector<std::string> CharacterInfo::characterName = {"",       "ペルカ", "ミルテ", "スズネ",
                                                               "ネココ", "ロコナ", "ピタン", "テレビ"};
const std::vector<std::string> CharacterInfo::characterImage = {"",       "pelka",  "milte", "suzune",
                                                                "nekoko", "rokona", "pitan", ""};

// With eight entries, 7 is the last valid id; 8 or -1 fails the test before the unchecked vector
// index.
std::string CharacterInfo::nameOf(int type) {
    return type >= 0 && type < static_cast<int>(characterName.size()) ? characterName[type] : "";
}
std::string CharacterInfo::imageOf(int type) {
    return type >= 0 && type < static_cast<int>(characterImage.size()) ? characterImage[type] : "";
}
