/*
 * Binds the screens to the names layouts ask for; ResultScreen and RestScreen answer to
 * "ResultManager" and "RestManager".
 */
#include "aftermath/AftermathComponents.h"

#include "aftermath/RestScreen.h"
#include "aftermath/ResultScreen.h"
#include "aftermath/ResultSwitch.h"
#include "engine/Scene.h"

void registerAftermathComponents(eng::ComponentRegistry& registry) {
    registry.add<ResultScreen>("ResultManager");
    registry.add<ResultSwitch>("ResultSwitch");
    registry.add<RestScreen>("RestManager");
}
