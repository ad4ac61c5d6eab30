// The column of speech bubbles shared by the talk view and the talk window: the lines of one
// stage, alternating right-hand (first, third, ...) and left-hand bubbles, 230 px apart.
#pragma once

#include "master/TalkMaster.h"

#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
} // namespace eng

namespace world {

constexpr float kTalkTop = 170;
constexpr float kTalkStep = 230;

// The talk table of the area of `stageId`: "Master/TalkMaster/stage_talk" + area id.
std::vector<TalkMaster> loadTalkTable(eng::Game& game, int stageId);

// Builds the bubbles of `stageId`'s lines from `rows` under `content` (its height becomes
// lines x 230 + 50) with the scene's templates; returns the bubbles made.
std::vector<eng::Node*> buildTalkColumn(eng::Scene& scene, eng::Node& content,
                                        const std::vector<TalkMaster>& rows, int stageId,
                                        const std::string& rightTemplate, const std::string& leftTemplate);

} // namespace world
