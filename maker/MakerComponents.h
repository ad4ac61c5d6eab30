// The maker page (MakerScreen) and the characters' profiles (CharacterProfile).
// Registers the maker screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerMakerComponents(eng::ComponentRegistry& registry);
