// The families of strategies. A strategy's strategy_id / 100 is its family, and the family is the
// card's picture ("strategy/strategy_" + family): families 1-20 raise the success rate against
// the attribute of that number, 30 shortens a sortie, 40 lengthens it, 50 gives up the stage's
// coins, 60 gives motivation back and 70 brings more coins. Where a card is drawn large enough,
// its family's short label stands under it as text (the picture carries none).
#pragma once

#include <array>
#include <string>
#include <string_view>

// The attributes' words, by attribute number (0 = unknown).
inline constexpr std::array<std::string_view, 21> kAttributeWords{
    "？",       "あつい",   "さむい", "おっさん",   "あぶない", "伝説", "例の",
    "ダメ",     "くるった", "エンド", "チューバー", "ガチ",     "秋葉", "おもい",
    "メンヘラ", "マジカル", "バブみ", "戦場",       "ゲス",     "絶望", "神"};

// The short label of a strategy family ("あついUP", "はやい"), "" for an unknown one.
inline std::string strategyFamilyLabel(int family) {
    if (family >= 1 && family <= 20) return std::string(kAttributeWords[static_cast<size_t>(family)]) + "UP";
    switch (family) {
    case 30:
        return "はやい";
    case 40:
        return "ながい";
    case 50:
        return "むよく";
    case 60:
        return "やるき";
    case 70:
        return "がっぽり";
    default:
        return "";
    }
}
