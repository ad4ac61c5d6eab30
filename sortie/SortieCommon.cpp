/*
 * Gives the sortie screens short calls for sound, story scenes and look-ups. Sound calls do
 * nothing without a player, whereas a missing node or widget throws an error naming it.
 */
#include "sortie/SortieCommon.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/ZDatabase.h"
#include "shell/BGMListener.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"

#include <stdexcept>

namespace sortie {

void playSE(const std::string& id) {
    if (auto* se = SEListener::Instance()) se->playSE(id);
}

void playBGM(const std::string& id) {
    if (auto* bgm = BGMListener::Instance()) bgm->changeBGM(id, true);
}

std::string currentBGM() {
    auto* bgm = BGMListener::Instance();
    return bgm ? bgm->currentBGM() : std::string();
}

void layMiniStory(eng::Game& game, int storyId) {
    // Written before the load is requested, so the id is already in place when the story scene
    // starts.
    ZDatabase::WriteEnc(prefkey::Load_StoryId, storyId);
    game.scenes().load(MGSceneManager::MiniStoryScene, eng::SceneManager::Mode::Additive);
}

eng::Node& sceneNode(const eng::Component& c, const std::string& path) {
    eng::Scene* scene = c.node().scene();
    // A component outside any scene takes the same path as a missing node and throws, just without
    // a scene name.
    if (eng::Node* n = scene ? scene->find(path) : nullptr) return *n;
    throw std::runtime_error(std::string(c.typeName()) + ": missing node " +
                             (scene ? scene->name() + ":" : "") + path);
}

namespace {
// Shared by the three look-ups below; what is only the word used in the error message.
template <class W> W& widgetOf(eng::Node& n, const char* what) {
    if (auto* w = n.get<W>()) return *w;
    std::string where = n.scene() ? n.scene()->name() + ":" : std::string();
    throw std::runtime_error("node " + where + n.path() + " has no " + what);
}
} // namespace

eng::Image& imageOf(eng::Node& n) {
    return widgetOf<eng::Image>(n, "image");
}
eng::Text& textOf(eng::Node& n) {
    return widgetOf<eng::Text>(n, "text");
}
eng::Button& buttonOf(eng::Node& n) {
    return widgetOf<eng::Button>(n, "button");
}

} // namespace sortie
