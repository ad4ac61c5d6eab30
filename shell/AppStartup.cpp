#include "shell/AppStartup.h"

#include "engine/Game.h"
#include "persistence/DataService.h"

#include <memory>

namespace {

// Whether the title shows the developer shortcut.
struct DeveloperFlag {
    bool on = false;
};

void stripCloneSuffix(eng::Node& n) {
    static const std::string suffix = "(Clone)";
    const std::string& name = n.name();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        n.setName(name.substr(0, name.size() - suffix.size()));
}

} // namespace

void AppStartup::initialize(eng::Game& game) {
    eng::Game::Activation active(game);
    // The record database service is a plain object of the game; the two players are
    // components, made from their prefabs under the persistent root.
    if (!game.object<DataService>()) game.setObject<DataService>(std::make_shared<DataService>());
    for (const char* prefab : {"BGMListener", "SEListener"}) {
        if (game.persistentRoot().find(prefab)) continue;
        eng::Node* n = game.scenes().instantiatePrefab(prefab, game.persistentRoot());
        stripCloneSuffix(*n);
        n->setName(prefab);
    }
#ifndef NDEBUG
    if (!game.object<DeveloperFlag>()) setDeveloperMode(game, true);
#endif
}

void AppStartup::setDeveloperMode(eng::Game& game, bool on) {
    game.setObject<DeveloperFlag>(std::make_shared<DeveloperFlag>(DeveloperFlag{on}));
}

bool AppStartup::developerMode(eng::Game& game) {
    auto* f = game.object<DeveloperFlag>();
    return f && f->on;
}
