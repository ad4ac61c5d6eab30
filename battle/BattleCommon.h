// Small helpers shared by the battle scene's components: effects by id, scene lookups that fail
// loudly with the full path, and the named messages a gesture sends to the components of a node.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Node;
class Scene;
} // namespace eng

namespace battle {

// Plays a sound effect through the game's effect player (nothing when there is none).
void playSE(const char* id);

// A node of the scene that holds `anyNode`, by its path from the scene root ("Canvas/...").
// Throws std::runtime_error naming the scene and the path when it is missing.
eng::Node& sceneNode(const eng::Node& anyNode, std::string_view path);
eng::Node* findSceneNode(const eng::Node& anyNode, std::string_view path);
// A descendant of `parent` by path; throws naming the full path when it is missing.
eng::Node& requireChild(const eng::Node& parent, std::string_view path);

// Components that answer named messages (the way a gesture reaches its handler).
class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;
    // Returns whether the message was understood.
    virtual bool receiveMessage(const std::string& name) = 0;
};

// Sends `name` to every MessageReceiver on `target`; logs a warning when none understood it.
bool sendMessage(eng::Node& target, const std::string& name);

} // namespace battle
