/*
 * Turns a tab number or a scene name into a scene load. Home is the one tab whose target depends
 * on stored values, read afresh at each call; the other tabs map to fixed scenes. Full screens
 * replace the current scene, while a mini story is laid over it.
 */
#include "shell/SceneRouter.h"

#include "engine/Game.h"
#include "persistence/StoredValues.h"

const std::vector<std::string>& SceneRouter::allScenes() {
    // Built on the first call and kept for the run, so the reference stays valid. A scene constant
    // added to the class must be listed here by hand.
    static const std::vector<std::string> names = {
        RootScene,  Opening,        WorldScene,     StandbyScene, BattleScene,     ResultScene,  RestScene,
        StoryScene, MiniStoryScene, BuildDeckScene, ShopScene,    CollectionScene, MossGateScene};
    return names;
}

void SceneRouter::selectScene(int type) {
    switch (type) {
    case SceneName::RootScene: {
        // A due story comes before a sortie in progress. Unqualified StoryScene is the scene's
        // name here, while SceneName::StoryScene is the number 0.
        if (StoredValues::of(game()).readEnc(prefkey::Story_Must) == 1) {
            loadMainScene(game(), StoryScene);
            return;
        }
        // For example, 2 leads to the standby screen and 4 to the battle; 0 or anything above 4
        // falls through to the world map.
        int state = StoredValues::of(game()).readEnc(prefkey::SceneState);
        if (state == 4)
            loadMainScene(game(), BattleScene);
        else if (state >= 1 && state <= 3)
            loadMainScene(game(), StandbyScene);
        else
            loadMainScene(game(), WorldScene);
        return;
    }
    case SceneName::DeckScene:
        loadMainScene(game(), BuildDeckScene);
        return;
    case SceneName::ShopScene:
        loadMainScene(game(), ShopScene);
        return;
    case SceneName::CollectionScene:
        loadMainScene(game(), CollectionScene);
        return;
    case SceneName::MossGateScene:
        loadMainScene(game(), MossGateScene);
        return;
    default:
        return; // the story scene is never a tab
    }
}

void SceneRouter::loadMainScene(eng::Game& game, const std::string& scene) {
    game.scenes().load(scene, eng::SceneManager::Mode::Single);
}

SceneRouter* SceneRouter::of(const eng::Node& anyNode) {
    eng::Scene* s = anyNode.scene();
    if (!s) return nullptr;
    eng::Node* canvas = s->find("Canvas");
    return canvas ? canvas->get<SceneRouter>() : nullptr;
}

void shell::layMiniStory(eng::Game& game, int storyId) {
    // The id is stored before the load is requested, so it is in place when the scene opens.
    StoredValues::of(game).writeEnc(prefkey::Load_StoryId, storyId);
    game.scenes().load(SceneRouter::MiniStoryScene, eng::SceneManager::Mode::Additive);
}
