#include "aftermath/AftermathComponents.h"

#include "aftermath/RestManager.h"
#include "aftermath/ResultManager.h"
#include "aftermath/ResultSwitch.h"
#include "engine/Scene.h"

void registerAftermathComponents(eng::ComponentRegistry& registry) {
    registry.add<ResultManager>("ResultManager");
    registry.add<ResultSwitch>("ResultSwitch");
    registry.add<RestManager>("RestManager");
}
