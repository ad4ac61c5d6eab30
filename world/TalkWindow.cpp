/*
 * Loads a stage's talk table and rebuilds the bubble column from it on each setTalkTip call; a tap
 * only deactivates the node, so the bubbles stay until the next call.
 */
#include "world/TalkWindow.h"

#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "world/TalkColumn.h"

#include <nlohmann/json.hpp>

void TalkWindow::configure(const nlohmann::json& params) {
    rightTemplate = params.value("right", rightTemplate);
    leftTemplate = params.value("left", leftTemplate);
}

void TalkWindow::awake() {
    scrollViewContents = &require("Scroll/Contents");
    if (auto* button = node().get<eng::Button>()) button->addListener([this] { onClick(); });
}

void TalkWindow::loadMaster(int stageId) {
    talkMasterList = world::loadTalkTable(game(), stageId);
}

void TalkWindow::setTalkTip(int stageId) {
    loadMaster(stageId);
    // Bubbles of the previous stage are destroyed first, because the assignment below replaces the
    // only list of them kept here.
    for (eng::Node* bubble : bubbles_)
        bubble->destroy();
    bubbles_ = world::buildTalkColumn(*node().scene(), *scrollViewContents, talkMasterList, stageId,
                                      rightTemplate, leftTemplate);
}

void TalkWindow::onClick() {
    node().setActive(false);
}
