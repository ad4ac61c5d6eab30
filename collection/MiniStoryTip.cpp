#include "collection/MiniStoryTip.h"

#include "collection/CollectionStory.h"
#include "engine/Widgets.h"

void MiniStoryTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniStoryTip::OnClick() {
    if (collectionStory) collectionStory->SelectStory(story_id);
}
