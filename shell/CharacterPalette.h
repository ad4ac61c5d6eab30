// Colours of the characters' name plates and texts, and the shading of portraits.
//   eng::Color plate = CharacterPalette::CharacterColor::getCharacterColorPlate(2);  // ミルテ's blue
//   eng::Color dim = CharacterPalette::CharacterEffectColor::getCharacterEffectColor(2); // 0.5 grey
#pragma once

#include "engine/Math.h"

class CharacterPalette {
  public:
    class CharacterColor {
      public:
        // Black for ids outside 1..7.
        static eng::Color getCharacterColorPlate(int _characterType);
        static eng::Color getCharacterColorText(int _characterType);

        struct Pelka {
            static eng::Color getPlate();
            static eng::Color getText();
        };
        struct Milte {
            static eng::Color getPlate();
            static eng::Color getText();
        };
        struct Suzune {
            static eng::Color getPlate();
            static eng::Color getText();
        };
        struct Nekoko {
            static eng::Color getPlate();
            static eng::Color getText();
        };
        struct Rokona {
            static eng::Color getPlate();
            static eng::Color getText();
        };
        struct Pitan {
            static eng::Color getPlate();
            static eng::Color getText();
        };
        struct TV {
            static eng::Color getPlate();
            static eng::Color getText();
        };
    };
    class CharacterEffectColor {
      public:
        // 2: dimmed (0.5 grey), 3: black silhouette, anything else: white (normal).
        static eng::Color getCharacterEffectColor(int effectType);
    };
};
