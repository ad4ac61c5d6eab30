/*
 * Fills in the scene's title and note at start, then waits for the button: a press passes a
 * story's milestone where one applies, and leaves for the configured scene.
 */
#include "shell/PlaceholderScreen.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/StoryMilestones.h"

#include <nlohmann/json.hpp>

void PlaceholderScreen::configure(const nlohmann::json& params) {
    // A missing key keeps the field's current value.
    title = params.value("title", title);
    nextScene = params.value("next", nextScene);
}

void PlaceholderScreen::start() {
    // An empty title leaves the layout's own text in place.
    if (eng::Node* t = find("Panel/Title"))
        if (auto* text = t->get<eng::Text>(); text && !title.empty()) text->setText(title);
    if (eng::Node* n = find("Panel/Note"))
        if (auto* text = n->get<eng::Text>())
            text->setText("この画面は ただいま じゅんびちゅう…\nペルカが がんばって つくってるのじゃ！");
    eng::Node* next = find("Panel/NextButton");
    if (!next) return;
    // With no next scene there is nowhere to go, so the button is hidden.
    next->setActive(!nextScene.empty());
    if (auto* b = next->get<eng::Button>()) b->addListener([this] { this->next(); });
}

void PlaceholderScreen::next() {
    shell::playEffect(game(), "s_1");
    eng::Scene* scene = node().scene();
    std::string self = scene ? scene->name() : "";
    // Clears Story_Must for a milestone story; otherwise home routing would lead back into it.
    if (self == SceneRouter::StoryScene)
        StoryMilestones::readStory(game(), StoredValues::of(game()).readEnc(prefkey::Load_StoryId));
    if (nextScene == "-") {
        // Laid over another scene: take only this one away.
        game().scenes().unload(self);
        return;
    }
    SceneRouter::loadMainScene(game(), nextScene);
}
