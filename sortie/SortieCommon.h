// Small helpers the sortie screens share: effects and music through the shell's players, the
// short tutorial story laid over the current scene, and widget look-ups that fail with the path.
#pragma once

#include "engine/Component.h"

#include <string>

namespace eng {
class Image;
class Text;
class Button;
} // namespace eng

namespace sortie {

// Plays an effect ("s_1") if the effect player exists.
void playSE(const std::string& id);
// Loops a track ("b_2") if the music player exists.
void playBGM(const std::string& id);
// Id of the track playing ("" when none).
std::string currentBGM();
// Writes the story id to Load_StoryId and lays "MiniStoryScene" over the current scene.
void layMiniStory(eng::Game& game, int storyId);

// A node of the component's scene by its path from the scene root ("Canvas/Deck"); throws with
// the full path when it is missing.
eng::Node& sceneNode(const eng::Component& c, const std::string& path);
// The widget on a node (throws naming the node when it has none).
eng::Image& imageOf(eng::Node& n);
eng::Text& textOf(eng::Node& n);
eng::Button& buttonOf(eng::Node& n);

} // namespace sortie
