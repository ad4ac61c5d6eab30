/*
 * Loads the talk lines of an area and turns those of one stage into a column of speech bubbles;
 * the caller keeps the returned nodes and removes them.
 */
#include "world/TalkColumn.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "world/SpeechBubble.h"

#include <stdexcept>

namespace world {

// Returns the whole table, not just the stage's lines: 10304 loads stage_talk103, and
// buildTalkColumn picks out the rows.
std::vector<TalkMaster> loadTalkTable(eng::Game& game, int stageId) {
    TalkTable master;
    master.loadMaster(game, "Master/TalkMaster/stage_talk" + std::to_string(stageId / 100));
    return master.all();
}

std::vector<eng::Node*> buildTalkColumn(eng::Scene& scene, eng::Node& content,
                                        const std::vector<TalkMaster>& rows, int stageId,
                                        const std::string& rightTemplate, const std::string& leftTemplate) {
    // Keeps the order of the table, which decides both the position and the side of each bubble.
    std::vector<const TalkMaster*> lines;
    for (const TalkMaster& row : rows)
        if (row.stage_id == stageId) lines.push_back(&row);
    content.setSize(content.size().x, static_cast<float>(lines.size()) * kTalkStep + 50);

    std::vector<eng::Node*> bubbles;
    for (size_t k = 0; k < lines.size(); ++k) {
        eng::Node* bubble = scene.instantiate(k % 2 == 0 ? rightTemplate : leftTemplate, content);
        auto* tip = bubble->get<SpeechBubble>();
        if (!tip) throw std::runtime_error("talk: template of " + bubble->path() + " has no TalkTip");
        tip->setTalkTip(lines[k]->text, lines[k]->character_id, lines[k]->face_id);
        eng::Vec3 p = bubble->localPosition();
        // Three lines stand at y -170, -400 and -630, in a content 3 x 230 + 50 = 740 high.
        bubble->setLocalPosition(p.x, -kTalkTop - kTalkStep * static_cast<float>(k), p.z);
        bubbles.push_back(bubble);
    }
    return bubbles;
}

} // namespace world
