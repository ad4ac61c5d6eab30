#include "maker/MakerComponents.h"

#include "engine/Scene.h"
#include "maker/MossgateCharacterManager.h"
#include "maker/MossgateManager.h"

void registerMakerComponents(eng::ComponentRegistry& registry) {
    registry.add<MossgateManager>("MossgateManager");
    registry.add<MossgateCharacterManager>("MossgateCharacterManager");
}
