// Scene routing. One per scene, on the scene's root canvas node "Canvas"; the tab bar asks it
// where each tab leads.
//
// Every scene name the game loads is a constant here (SceneRouter::WorldScene, ...): use them
// with game().scenes().load(...) or loadMainScene(game(), ...).
//
//   {"name": "Canvas", "size": "fill", "components": ["MGSceneManager"], "children": [...]}
//
//   SceneRouter::loadMainScene(game(), SceneRouter::ShopScene);   // replace the current scene
//   SceneRouter::of(node())->selectScene(SceneRouter::SceneName::RootScene);  // home routing
#pragma once

#include "engine/Component.h"

#include <string>
#include <vector>

class SceneRouter : public eng::Component {
  public:
    // Scene names.
    static constexpr const char* RootScene = "RootScene";
    static constexpr const char* Opening = "Opening";
    static constexpr const char* WorldScene = "WorldScene";
    static constexpr const char* StandbyScene = "StandbyScene";
    static constexpr const char* BattleScene = "BattleScene";
    static constexpr const char* ResultScene = "ResultScene";
    static constexpr const char* RestScene = "RestScene";
    static constexpr const char* StoryScene = "StoryScene";
    static constexpr const char* MiniStoryScene = "MiniStoryScene";
    static constexpr const char* BuildDeckScene = "BuildDeckScene";
    static constexpr const char* ShopScene = "ShopScene";
    static constexpr const char* CollectionScene = "CollectionScene";
    static constexpr const char* MossGateScene = "MossGateScene";
    static const std::vector<std::string>& allScenes();

    // The tab routes (values as the tab items are numbered).
    struct SceneName {
        enum : int {
            StoryScene = 0,
            RootScene = 1,
            DeckScene = 2,
            ShopScene = 3,
            CollectionScene = 4,
            MossGateScene = 5,
        };
    };

    // Home: a due story, else the running sortie by SceneState, else the world map. Deck, shop,
    // collection and maker: their screens. Anything else: nothing.
    void selectScene(int type);
    // Replaces the current scene of `game` with `scene` at the end of the frame.
    static void loadMainScene(eng::Game& game, const std::string& scene);

    // The SceneRouter on "Canvas" of the scene that holds `anyNode` (nothing if none).
    static SceneRouter* of(const eng::Node& anyNode);
};

namespace shell {
// Writes the story id to Load_StoryId and lays "MiniStoryScene" over the current scene.
void layMiniStory(eng::Game& game, int storyId);
} // namespace shell
