#include "collection/MiniStageTip.h"

#include "collection/CollectionSelectWorld.h"
#include "engine/Widgets.h"

void MiniStageTip::awake() {
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { OnClick(); });
}

void MiniStageTip::OnClick() {
    if (collectionSelectWorld) collectionSelectWorld->SelectStage(stage_id);
}
