/*
 * Binds two component classes to layout names that differ from the class names.
 */
#include "maker/MakerComponents.h"

#include "engine/Scene.h"
#include "maker/CharacterProfile.h"
#include "maker/MakerScreen.h"

void registerMakerComponents(eng::ComponentRegistry& registry) {
    registry.add<MakerScreen>("MossgateManager");
    registry.add<CharacterProfile>("MossgateCharacterManager");
}
