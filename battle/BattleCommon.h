// The named messages a gesture sends to the components of a node (shared by the battle scene's
// components).
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Node;
class Scene;
} // namespace eng

namespace battle {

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
