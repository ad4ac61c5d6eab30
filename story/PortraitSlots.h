// The two portrait slots of the story screens. Each slot is a body picture with its face picture
// as a child ("Character1", "Character1/Face", "Character2", "Character2/Face" under this node);
// the pictures come from the "storyresourceassetbundle" archive ("milte0" is ミルテ's body,
// "milte3" her third face).
//
// A line gives each slot a code character × 100 + face (0 hides the slot) and an effect:
// 1 brings the slot in front of the other, 2 darkens it, 3 turns it into a black silhouette.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class Image;
}

class PortraitSlots : public eng::Component {
  public:
    static constexpr int characterNum = 2;
    static constexpr const char* kBundle = "storyresourceassetbundle";
    // Picture names by character number − 1; the seventh (the television) has an empty name.
    static const std::array<std::string, 7> characterStr;

    // Collects the slots, remembers their start positions and hides both.
    void setCharacter();
    void setValue(int character1, int character2, int effect1, int effect2);
    void setEffect(int effect, eng::Image& character, eng::Image& face);

    // Vertical shift in canvas pixels that lines a character's head up with the others.
    static float offsetOf(int character);

    std::vector<eng::Image*> characterPlateList;
    std::vector<eng::Image*> facePlateList;
    std::vector<eng::Vec3> defaultRect;

  private:
    void setSlot(size_t slot, int code, int effect);
};
