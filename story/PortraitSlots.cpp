/*
 * Turns the two numeric codes and effects of a story line into pictures, positions and tints for
 * two slots. setCharacter collects the widgets and their layout positions, and setValue then
 * drives setSlot for each slot, which ends in setEffect. The three lists share one index per slot,
 * so they must be filled together.
 */
#include "story/PortraitSlots.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "shell/CharacterPalette.h"

#include <string>

const std::array<std::string, 7> PortraitSlots::characterStr = {"pelka",  "milte", "suzune", "nekoko",
                                                                "rokuna", "pitan", ""};

// The slots must stand at their layout positions when this runs. A slot already shifted by
// offsetOf would have that shift recorded as its start and added again later.
void PortraitSlots::setCharacter() {
    characterPlateList.clear();
    facePlateList.clear();
    defaultRect.clear();
    for (int i = 1; i <= characterNum; ++i) {
        std::string slot = "Character" + std::to_string(i);
        auto* body = require(slot).get<eng::Image>();
        auto* face = require(slot + "/Face").get<eng::Image>();
        if (!body || !face)
            throw std::runtime_error("CharacterManager: " + node().path() + "/" + slot +
                                     " needs a picture on the slot and on its Face");
        characterPlateList.push_back(body);
        facePlateList.push_back(face);
        defaultRect.push_back(body->node().localPosition());
    }
    // The lists are full by now, so setValue doesn't call back into setCharacter.
    setValue(0, 0, 0, 0);
}

float PortraitSlots::offsetOf(int character) {
    switch (character) {
    case 2:
        return 30; // ミルテ
    case 3:
        return -30; // スズネ
    case 5:
        return -70; // ロコナ
    default:
        return 0;
    }
}

// The second slot is handled last, so if both carry effect 1 it ends up in front.
void PortraitSlots::setValue(int character1, int character2, int effect1, int effect2) {
    if (characterPlateList.size() < static_cast<size_t>(characterNum)) setCharacter();
    setSlot(0, character1, effect1);
    setSlot(1, character2, effect2);
}

void PortraitSlots::setSlot(size_t slot, int code, int effect) {
    eng::Image& body = *characterPlateList[slot];
    eng::Image& face = *facePlateList[slot];
    // Code 305 splits into character 3 and face 5, giving the pictures "suzune0" for the body and
    // "suzune5" for the face.
    int character = code / 100;
    int faceNo = code % 100;
    // Characters 1 to 7 have an entry in characterStr. Code 801 logs a warning and hides the slot,
    // while 800 hides it silently because face 0 means an empty slot.
    bool known = character >= 1 && character <= static_cast<int>(characterStr.size());
    if (character != 0 && faceNo != 0 && !known)
        game().log().warning("story: no portrait for character " + std::to_string(character));
    if (character == 0 || faceNo == 0 || !known || faceNo < 0) {
        body.node().setActive(false);
        face.node().setActive(false);
        return;
    }
    body.node().setActive(true);
    face.node().setActive(true);
    // Without the archive the slot keeps the pictures it had.
    if (AssetLoader::readAssetBundleAssetBundle(game(), kBundle)) {
        const std::string& name = characterStr[character - 1];
        body.setSprite(std::string("@") + kBundle + "/" + name + "0");
        face.setSprite(std::string("@") + kBundle + "/" + name + std::to_string(faceNo));
    }
    eng::Vec3 start = defaultRect[slot];
    // Worked out from the stored start, not the current position, so shifts don't add up from line
    // to line. With a start y of 10, character 5 stands at -60.
    body.node().setLocalPosition(start.x, start.y + offsetOf(character), start.z);
    // The last two digits of the effect count: 102 acts like 2.
    setEffect(effect % 100, body, face);
}

void PortraitSlots::setEffect(int effect, eng::Image& character, eng::Image& face) {
    if (effect == 1) character.node().setAsLastSibling(); // its face is a child and comes along
    eng::Color c = CharacterPalette::CharacterEffectColor::getCharacterEffectColor(effect);
    // The tint replaces the colour but keeps each picture's current opacity.
    character.node().setColor(c.withAlpha(character.node().alpha()));
    face.node().setColor(c.withAlpha(face.node().alpha()));
}
