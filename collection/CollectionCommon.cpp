#include "collection/CollectionCommon.h"

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "shell/BGMListener.h"
#include "shell/SEListener.h"
#include "shell/SystemBase.h"

#include <stdexcept>

namespace collection {

DataService& database() {
    DataService* ds = SystemBase<DataService>::Instance();
    if (!ds) throw std::runtime_error("collection: the record database (DataService) is not running");
    return *ds;
}

void playSE(const std::string& id) {
    if (SEListener* se = SEListener::Instance()) se->playSE(id);
}

std::string crownOf(int met, int total) {
    double m = met, t = total;
    if (m < t * 0.5) return "";
    if (m >= t) return "crown_2";
    if (m >= t * 0.8) return "crown_1";
    return "crown_0";
}

void showCrownSprite(eng::Node* crown, const std::string& sprite) {
    if (!crown) return;
    crown->setActive(!sprite.empty());
    if (!sprite.empty()) setSprite(crown, sprite);
}

void showCrown(eng::Node* crown, int met, int total) {
    showCrownSprite(crown, crownOf(met, total));
}

std::string prefectureCrownOf(int completed) {
    if (completed < 24) return "";
    if (completed >= 47) return "crown_2";
    if (completed >= 38) return "crown_1";
    return "crown_0";
}

bool isSortieMusic(const std::string& id) {
    return id.find("battle") != std::string::npos || id.find("boss") != std::string::npos ||
           id.find("b_12") != std::string::npos;
}

void applyMusicRule() {
    BGMListener* bgm = BGMListener::Instance();
    if (!bgm) return;
    std::string playing = bgm->currentBGM();
    if (!playing.empty() && isSortieMusic(playing)) return;
    bgm->changeBGM("b_2", true);
}

void setText(eng::Node* n, const std::string& text) {
    if (!n) return;
    if (auto* t = n->get<eng::Text>()) t->setText(text);
}

void setSprite(eng::Node* n, const std::string& sprite) {
    if (!n) return;
    if (auto* img = n->get<eng::Image>()) img->setSprite(sprite);
}

} // namespace collection
