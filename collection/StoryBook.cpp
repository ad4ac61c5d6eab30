/*
 * Lists the replayable stories and starts the one tapped. setStoryList puts the opening in row 0
 * and the stories below it, and fillStoryTile gives the open ones a callback into selectStory.
 * selectStory leaves its choice in the stored values and loads the scene additively, so the
 * collection stays loaded beneath.
 */
#include "collection/StoryBook.h"

#include "collection/CollectionCommon.h"
#include "collection/StoryBookTile.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/SceneRouter.h"

#include <algorithm>

namespace {

void fillStoryTile(eng::Node* tile, const std::string& text, bool open, StoryBook* page, int id) {
    eng::setText(tile->find("Button/Text"), text);
    eng::setSprite(tile->find("Button"), open ? "story_red" : "story_gray");
    if (eng::Node* b = tile->find("Button"))
        if (auto* button = b->get<eng::Button>()) button->interactable = open;
    if (auto* forward = tile->getInChildren<StoryBookTile>()) {
        // Cleared first, so a locked tile has nothing to call.
        forward->onSelect = nullptr;
        if (open) forward->onSelect = [page](int storyId) { page->selectStory(storyId); };
        forward->story_id = id;
    }
}

} // namespace

void StoryBook::setStoryList() {
    std::vector<const StoryManagerMaster*> stories;
    // Ids 1000 to 1999 are left out. The list holds pointers into the table, not copies.
    for (const StoryManagerMaster& s : SharedTables::of(game()).getStoryManagerMaster())
        if (s.story_manager_id < 1000 || s.story_manager_id >= 2000) stories.push_back(&s);
    std::vector<UserStory> read = DataService::of(game()).read<UserStory>();
    // One row of 170 per story plus one for the opening: ten stories give 1870.
    scrollViewContents->setSize(1200, static_cast<float>(stories.size()) * 170.0f + 170.0f);

    fillStoryTile(addTile("MiniStoryTip", 600, -100), "0.こんかい の おはなし", true, this, 0);
    for (size_t i = 0; i < stories.size(); ++i) {
        // k is the row and the number displayed, not the story id; the opening took 0.
        int k = static_cast<int>(i) + 1;
        const StoryManagerMaster& s = *stories[i];
        bool open = std::any_of(read.begin(), read.end(),
                                [&](const UserStory& u) { return u.StoryId == s.story_manager_id; });
        eng::Node* tile = addTile("MiniStoryTip", 600, -100.0f - static_cast<float>(k) * 170.0f);
        fillStoryTile(tile, std::to_string(k) + (open ? "." + s.title : ".？？？？？"), open, this,
                      s.story_manager_id);
    }
}

void StoryBook::selectStory(int id) {
    shell::playEffect(game(), "s_1");
    // Stored before either load, so the value is in place when the scene starts.
    StoredValues::of(game()).writeEnc(std::string(prefkey::StoryOpenFromCollection.name), 1);
    if (id == 0) {
        game().scenes().load(SceneRouter::Opening, eng::SceneManager::Mode::Additive);
        return;
    }
    StoredValues::of(game()).writeEnc(std::string(prefkey::Load_StoryId.name), id);
    game().scenes().load(SceneRouter::StoryScene, eng::SceneManager::Mode::Additive);
}
