// The ten weapon kinds. A weapon's arm_id mod 100 is its kind, and the kind is the picture the
// cards show ("Arm/weapon" + kind). The picture generator draws kind k as what this table names,
// and check-data proves that every weapon's title names the thing its picture shows.
#pragma once

#include <array>
#include <string_view>

struct WeaponKind {
    int kind = 0;
    std::string_view drawing;                // what the picture shows, in the generator's words
    std::string_view label;                  // the kind's name on the contact sheet
    std::array<std::string_view, 3> nouns{}; // words a title of this kind uses (empty = unused)
};

inline constexpr std::array<WeaponKind, 10> kWeaponKinds{{
    {1, "baseball bat", "バット", {"バット"}},
    {2, "paper fan", "ハリセン", {"ハリセン"}},
    {3, "frying pan", "フライパン", {"フライパン"}},
    {4, "squeaky toy hammer", "ピコハン", {"ピコハン", "ピコピコハンマー"}},
    {5, "spear", "やり", {"やり", "槍", "ヤリ"}},
    {6, "boomerang", "ブーメラン", {"ブーメラン"}},
    {7, "magic wand", "ステッキ", {"ステッキ"}},
    {8, "water gun", "みずでっぽう", {"みずでっぽう", "水鉄砲"}},
    {9, "drill", "ドリル", {"ドリル"}},
    {10, "sword", "つるぎ", {"つるぎ", "剣", "ソード"}},
}};

// The kind of a weapon picture number 1-10, or nullptr.
inline const WeaponKind* weaponKind(int kind) {
    return kind >= 1 && kind <= int(kWeaponKinds.size()) ? &kWeaponKinds[size_t(kind - 1)] : nullptr;
}

// Whether a weapon title names the thing its kind's picture shows.
inline bool titleNamesKind(std::string_view title, const WeaponKind& k) {
    for (auto noun : k.nouns)
        if (!noun.empty() && title.find(noun) != std::string_view::npos) return true;
    return false;
}
