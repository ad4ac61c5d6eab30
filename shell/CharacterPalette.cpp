/*
 * Turns a character id into fixed plate and text colours through two parallel switches, which lead
 * to nested structs holding the literal values. Callers can go by id or name a struct directly,
 * with the same result. Portrait shading is separate: it depends on an effect number alone, not on
 * the character.
 */
#include "shell/CharacterPalette.h"

using Cc = CharacterPalette::CharacterColor;

namespace {
// Channels run from 0 to 1, and alpha is fixed at 1, so these colours are opaque.
constexpr eng::Color rgb(float r, float g, float b) {
    return {r, g, b, 1};
}
} // namespace

eng::Color Cc::Pelka::getPlate() {
    return rgb(1, 0.271f, 0.271f);
}
eng::Color Cc::Pelka::getText() {
    return rgb(1, 0.851f, 0.851f);
}
eng::Color Cc::Milte::getPlate() {
    return rgb(0.271f, 0.576f, 1);
}
eng::Color Cc::Milte::getText() {
    return rgb(0.851f, 0.882f, 1);
}
eng::Color Cc::Suzune::getPlate() {
    return rgb(0.463f, 0.192f, 0.749f);
}
eng::Color Cc::Suzune::getText() {
    return rgb(0.922f, 0.851f, 1);
}
eng::Color Cc::Nekoko::getPlate() {
    return rgb(0.875f, 0.706f, 0.153f);
}
// Dark text, as for Pitan; the other five characters have light text.
eng::Color Cc::Nekoko::getText() {
    return rgb(0.255f, 0.157f, 0.012f);
}
// Plate and text repeat Pelka's values as separate literals, so a change to one character leaves
// the other alone.
eng::Color Cc::Rokona::getPlate() {
    return rgb(1, 0.271f, 0.271f);
}
eng::Color Cc::Rokona::getText() {
    return rgb(1, 0.851f, 0.851f);
}
eng::Color Cc::Pitan::getPlate() {
    return rgb(1, 0.658f, 0.647f);
}
eng::Color Cc::Pitan::getText() {
    return rgb(0.2f, 0.2f, 0.2f);
}
eng::Color Cc::TV::getPlate() {
    return rgb(0.227f, 0.227f, 0.227f);
}
eng::Color Cc::TV::getText() {
    return rgb(1, 0.851f, 0.851f);
}

// The case numbers match CharacterInfo::CharacterType by value only; renumbering that enum means
// changing both switches.
eng::Color Cc::getCharacterColorPlate(int t) {
    switch (t) {
    case 1:
        return Pelka::getPlate();
    case 2:
        return Milte::getPlate();
    case 3:
        return Suzune::getPlate();
    case 4:
        return Nekoko::getPlate();
    case 5:
        return Rokona::getPlate();
    case 6:
        return Pitan::getPlate();
    case 7:
        return TV::getPlate();
    default:
        return rgb(0, 0, 0);
    }
}

eng::Color Cc::getCharacterColorText(int t) {
    switch (t) {
    case 1:
        return Pelka::getText();
    case 2:
        return Milte::getText();
    case 3:
        return Suzune::getText();
    case 4:
        return Nekoko::getText();
    case 5:
        return Rokona::getText();
    case 6:
        return Pitan::getText();
    case 7:
        return TV::getText();
    default:
        return rgb(0, 0, 0);
    }
}

// One grey level fills all three channels: 2 gives (0.5, 0.5, 0.5), while 0, 1 or 4 gives (1, 1,
// 1).
eng::Color CharacterPalette::CharacterEffectColor::getCharacterEffectColor(int effectType) {
    float g = effectType == 2 ? 0.5f : effectType == 3 ? 0.0f : 1.0f;
    return rgb(g, g, g);
}
