/*
 * Turns a tab type or the saved progress into a scene load. Tabs replace the current scene through
 * LoadMainScene(), while layMiniStory() adds its scene on top of what is loaded.
 */
#include "shell/MGSceneManager.h"

#include "engine/Game.h"
#include "persistence/ZDatabase.h"

const std::vector<std::string>& MGSceneManager::allScenes() {
    static const std::vector<std::string> names = {
        RootScene,  Opening,        WorldScene,     StandbyScene, BattleScene,     ResultScene,  RestScene,
        StoryScene, MiniStoryScene, BuildDeckScene, ShopScene,    CollectionScene, MossGateScene};
    return names;
}

void MGSceneManager::SelectScene(int _type) {
    switch (_type) {
    case SCENETYPE::ROOTSCENE: {
        // A pending story comes before the saved state, so Story_Must 1 opens the story even when
        // SceneState is 4.
        if (ZDatabase::ReadEnc(prefkey::Story_Must) == 1) {
            LoadMainScene(StoryScene);
            return;
        }
        // State 4 resumes the battle and 1 to 3 the standby screen; other values, 0 included, fall
        // back to the world scene.
        int state = ZDatabase::ReadEnc(prefkey::SceneState);
        if (state == 4)
            LoadMainScene(BattleScene);
        else if (state >= 1 && state <= 3)
            LoadMainScene(StandbyScene);
        else
            LoadMainScene(WorldScene);
        return;
    }
    case SCENETYPE::DECKSCENE:
        LoadMainScene(BuildDeckScene);
        return;
    case SCENETYPE::SHOPSCENE:
        LoadMainScene(ShopScene);
        return;
    case SCENETYPE::COLLECTIONSCENE:
        LoadMainScene(CollectionScene);
        return;
    case SCENETYPE::MOSSGATESCENE:
        LoadMainScene(MossGateScene);
        return;
    default:
        return; // the story scene is never a tab
    }
}

void MGSceneManager::LoadMainScene(const std::string& scene) {
    eng::currentGame().scenes().load(scene, eng::SceneManager::Mode::Single);
}

MGSceneManager* MGSceneManager::Of(const eng::Node& anyNode) {
    eng::Scene* s = anyNode.scene();
    if (!s) return nullptr;
    eng::Node* canvas = s->find("Canvas");
    return canvas ? canvas->get<MGSceneManager>() : nullptr;
}

void shell::layMiniStory(eng::Game& game, int storyId) {
    // Stored before the load, so the id is already in place when the mini story scene starts.
    ZDatabase::WriteEnc(prefkey::Load_StoryId, storyId);
    game.scenes().load(MGSceneManager::MiniStoryScene, eng::SceneManager::Mode::Additive);
}
