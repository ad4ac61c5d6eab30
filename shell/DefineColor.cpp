/*
 * Supplies constant colours for characters, chosen by numeric id in two parallel switches or taken
 * straight from a character's nested struct. The switches hold no colours of their own except the
 * black fallback, so a character's colour is changed in its struct. The portrait shade is computed
 * apart from these, from an effect number.
 */
#include "shell/DefineColor.h"

using Cc = DefineColor::CharacterColor;

namespace {
// Takes channels from 0 to 1 and sets alpha to 1, making the result opaque.
constexpr eng::Color rgb(float r, float g, float b) {
    return {r, g, b, 1};
}
} // namespace

eng::Color Cc::Pelka::GetPlate() {
    return rgb(1, 0.271f, 0.271f);
}
eng::Color Cc::Pelka::GetText() {
    return rgb(1, 0.851f, 0.851f);
}
eng::Color Cc::Milte::GetPlate() {
    return rgb(0.271f, 0.576f, 1);
}
eng::Color Cc::Milte::GetText() {
    return rgb(0.851f, 0.882f, 1);
}
eng::Color Cc::Suzune::GetPlate() {
    return rgb(0.463f, 0.192f, 0.749f);
}
eng::Color Cc::Suzune::GetText() {
    return rgb(0.922f, 0.851f, 1);
}
eng::Color Cc::Nekoko::GetPlate() {
    return rgb(0.875f, 0.706f, 0.153f);
}
// Dark text, like Pitan's, where the other five characters use light text.
eng::Color Cc::Nekoko::GetText() {
    return rgb(0.255f, 0.157f, 0.012f);
}
// Equal to Pelka's plate, and the text below equals Pelka's too, but nothing links them; edit each
// separately.
eng::Color Cc::Rokona::GetPlate() {
    return rgb(1, 0.271f, 0.271f);
}
eng::Color Cc::Rokona::GetText() {
    return rgb(1, 0.851f, 0.851f);
}
eng::Color Cc::Pitan::GetPlate() {
    return rgb(1, 0.658f, 0.647f);
}
eng::Color Cc::Pitan::GetText() {
    return rgb(0.2f, 0.2f, 0.2f);
}
eng::Color Cc::TV::GetPlate() {
    return rgb(0.227f, 0.227f, 0.227f);
}
eng::Color Cc::TV::GetText() {
    return rgb(1, 0.851f, 0.851f);
}

// The ids are plain numbers that must stay in step with DefineCharacter::characterType, here and
// in the text switch.
eng::Color Cc::GetCharacterColorPlate(int t) {
    switch (t) {
    case 1:
        return Pelka::GetPlate();
    case 2:
        return Milte::GetPlate();
    case 3:
        return Suzune::GetPlate();
    case 4:
        return Nekoko::GetPlate();
    case 5:
        return Rokona::GetPlate();
    case 6:
        return Pitan::GetPlate();
    case 7:
        return TV::GetPlate();
    default:
        return rgb(0, 0, 0);
    }
}

eng::Color Cc::GetCharacterColorText(int t) {
    switch (t) {
    case 1:
        return Pelka::GetText();
    case 2:
        return Milte::GetText();
    case 3:
        return Suzune::GetText();
    case 4:
        return Nekoko::GetText();
    case 5:
        return Rokona::GetText();
    case 6:
        return Pitan::GetText();
    case 7:
        return TV::GetText();
    default:
        return rgb(0, 0, 0);
    }
}

// The shade is the same in red, green and blue: 3 gives 0 in each, and an unlisted number such as
// 5 gives 1.
eng::Color DefineColor::CharacterEffectColor::GetCharacterEffectColor(int _effectType) {
    float g = _effectType == 2 ? 0.5f : _effectType == 3 ? 0.0f : 1.0f;
    return rgb(g, g, g);
}
