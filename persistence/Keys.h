// The catalogue of every value the game keeps in the encrypted preference store: each key's
// exact name, its type and the default its readers pass. Read and write them through
// StoredValues::of(game()).readEnc(key) and StoredValues::of(game()).writeEnc(key, value), which pick the
// typed operation.
//
// A few keys are read with a different default in different places; each of those defaults has
// its own named constant (same key name), e.g. User_Rank (1) and User_Rank_Battle (0).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

template <class T> struct PrefKey {
    std::string_view name;
    T def;
    using Type = T;
};

using IntKey = PrefKey<int>;
using LongKey = PrefKey<std::int64_t>;
using FloatKey = PrefKey<float>;
using BoolKey = PrefKey<bool>; // stored as the text "true" / "false"

namespace prefkey {

// ---- start-up flags (one way: true until their step has run once) ----
inline constexpr BoolKey Status_isFirstLogin{"Status_isFirstLogin", true};
inline constexpr BoolKey Status_isDBCreate{"Status_isDBCreate", true};
inline constexpr BoolKey Status_isOpening{"Status_isOpening", true};

// ---- the player ----
inline constexpr IntKey User_Coin{"User_Coin", 0};
inline constexpr IntKey User_HP{"User_HP", 100};
inline constexpr IntKey User_MaxHP{"User_MaxHP", 100};
inline constexpr IntKey User_RedCoin{"User_RedCoin", 0};  // written at initialisation, never read
inline constexpr IntKey User_Rank{"User_Rank", 1};        // weapon draw, shop
inline constexpr IntKey User_Rank_Battle{"User_Rank", 0}; // battle
inline constexpr IntKey User_Star{"User_Star", 0};
inline constexpr IntKey User_CurrentStage{"User_CurrentStage", 10101};
inline constexpr IntKey User_CurrentStage_WorldShift{"User_CurrentStage", 101}; // world selector's shift
inline constexpr IntKey User_SelectStage{"User_SelectStage", 10101};
inline constexpr IntKey User_ActiveStage{"User_ActiveStage", 10101};
inline constexpr IntKey User_Tutorial{"User_Tutorial", 1};
inline constexpr IntKey User_CanRest{"User_CanRest", 0};

// ---- the sortie under way ----
inline constexpr IntKey SceneState{"SceneState", 0};     // start-up, scene manager, weapon draw
inline constexpr IntKey SceneState_Run{"SceneState", 4}; // battle, tab bar, story and opening end
inline constexpr IntKey isRest{"isRest", 0};
inline constexpr FloatKey Battle_Power{"Battle_Power", 100.0f};
inline constexpr LongKey Battle_FinishTime{"Battle_FinishTime", 0};
inline constexpr IntKey Battle_GetCoin{"Battle_GetCoin", 0};
inline constexpr IntKey Battle_BGM{"Battle_BGM", 1};
inline constexpr IntKey BossHP_Resume{"BossHP", 25}; // battle resume
inline constexpr IntKey BossHP_Finish{"BossHP", 0};  // battle finish
inline constexpr IntKey BossHP_Result{"BossHP", 10}; // result
// 1 once the boss judgment of the running sortie was lost (its roll is never made again); 0 when a
// sortie starts.
inline constexpr IntKey Battle_BossJudged{"Battle_BossJudged", 0};
inline constexpr IntKey Select_Strategy{"Select_Strategy", 1};
inline constexpr IntKey Strategy_Cost_Battle{"Strategy_Cost", -20};
inline constexpr IntKey Strategy_Cost_Rest{"Strategy_Cost", 30};
inline constexpr IntKey Active_Arm{"Active_Arm", 0};

// ---- shares, rest, video, notifications ----
inline constexpr IntKey Tweet_Arm{"Tweet_Arm", 0};
inline constexpr IntKey Tweet_Coin{"Tweet_Coin", 0};
inline constexpr IntKey Tweet_Rest{"Tweet_Rest", 0};
inline constexpr IntKey First_Rest{"First_Rest", 0};
inline constexpr LongKey Movie_FinishTime{"Movie_FinishTime", 0};
inline constexpr IntKey isNotification{"isNotification", 0};

// ---- navigation and stories ----
inline constexpr IntKey Open_Area{"Open_Area", 0};
inline constexpr IntKey Open_Stage{"Open_Stage", 0};
inline constexpr IntKey Load_StoryId{"Load_StoryId", 101};
inline constexpr IntKey Story_Must{"Story_Must", 0};
inline constexpr IntKey Story_Management{"Story_Management", 0};
inline constexpr IntKey StoryOpenFromCollection{"StoryOpenFromCollection", 0};
inline constexpr IntKey Deck_Tutorial{"Deck_Tutorial", 0};
inline constexpr IntKey Shop_Tutorial{"Shop_Tutorial", 0};

// ---- the player's settings ----
// 1: story lines type out letter by letter (a tap shows the rest); 0: each line shows whole.
inline constexpr IntKey Option_TextTyping{"Option_TextTyping", 0};

// The type of a catalogue key, for tools that list stored values.
enum class KeyType { Int, Long, Float, Bool };

struct KeyInfo {
    std::string_view name;
    KeyType type;
};

// Every distinct key of the catalogue, once, in catalogue order.
inline constexpr KeyInfo kAll[] = {
    {"Status_isFirstLogin", KeyType::Bool},
    {"Status_isDBCreate", KeyType::Bool},
    {"Status_isOpening", KeyType::Bool},
    {"User_Coin", KeyType::Int},
    {"User_HP", KeyType::Int},
    {"User_MaxHP", KeyType::Int},
    {"User_RedCoin", KeyType::Int},
    {"User_Rank", KeyType::Int},
    {"User_Star", KeyType::Int},
    {"User_CurrentStage", KeyType::Int},
    {"User_SelectStage", KeyType::Int},
    {"User_ActiveStage", KeyType::Int},
    {"User_Tutorial", KeyType::Int},
    {"User_CanRest", KeyType::Int},
    {"SceneState", KeyType::Int},
    {"isRest", KeyType::Int},
    {"Battle_Power", KeyType::Float},
    {"Battle_FinishTime", KeyType::Long},
    {"Battle_GetCoin", KeyType::Int},
    {"Battle_BGM", KeyType::Int},
    {"BossHP", KeyType::Int},
    {"Battle_BossJudged", KeyType::Int},
    {"Select_Strategy", KeyType::Int},
    {"Strategy_Cost", KeyType::Int},
    {"Active_Arm", KeyType::Int},
    {"Tweet_Arm", KeyType::Int},
    {"Tweet_Coin", KeyType::Int},
    {"Tweet_Rest", KeyType::Int},
    {"First_Rest", KeyType::Int},
    {"Movie_FinishTime", KeyType::Long},
    {"isNotification", KeyType::Int},
    {"Open_Area", KeyType::Int},
    {"Open_Stage", KeyType::Int},
    {"Load_StoryId", KeyType::Int},
    {"Story_Must", KeyType::Int},
    {"Story_Management", KeyType::Int},
    {"StoryOpenFromCollection", KeyType::Int},
    {"Deck_Tutorial", KeyType::Int},
    {"Shop_Tutorial", KeyType::Int},
    {"Option_TextTyping", KeyType::Int},
};

} // namespace prefkey
