// Colours of the characters' name plates and texts, and the shading of portraits.
//   eng::Color plate = DefineColor::CharacterColor::GetCharacterColorPlate(2);  // ミルテ's blue
//   eng::Color dim = DefineColor::CharacterEffectColor::GetCharacterEffectColor(2); // 0.5 grey
#pragma once

#include "engine/Math.h"

class DefineColor {
  public:
    class CharacterColor {
      public:
        // Black for ids outside 1..7.
        static eng::Color GetCharacterColorPlate(int _characterType);
        static eng::Color GetCharacterColorText(int _characterType);

        struct Pelka {
            static eng::Color GetPlate();
            static eng::Color GetText();
        };
        struct Milte {
            static eng::Color GetPlate();
            static eng::Color GetText();
        };
        struct Suzune {
            static eng::Color GetPlate();
            static eng::Color GetText();
        };
        struct Nekoko {
            static eng::Color GetPlate();
            static eng::Color GetText();
        };
        struct Rokona {
            static eng::Color GetPlate();
            static eng::Color GetText();
        };
        struct Pitan {
            static eng::Color GetPlate();
            static eng::Color GetText();
        };
        struct TV {
            static eng::Color GetPlate();
            static eng::Color GetText();
        };
    };
    class CharacterEffectColor {
      public:
        // 2: dimmed (0.5 grey), 3: black silhouette, anything else: white (normal).
        static eng::Color GetCharacterEffectColor(int _effectType);
    };
};
