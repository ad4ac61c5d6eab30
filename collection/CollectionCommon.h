// Pieces every page of the collection shares: the record database, the completion
// crown, the music rule of the screen and the collection's share post.
#pragma once

#include "master/StageMaster.h"
#include "persistence/UserStage.h"

#include <map>
#include <string>
#include <vector>

class DataService;
namespace eng {
class Node;
}

namespace collection {

// The crown of `met` out of `total`: "" (no crown) below half, "crown_0" from half, "crown_1" from
// 80 %, "crown_2" when complete.
std::string crownOf(int met, int total);
// Shows `crown` with the crown of met/total, or hides it.
void showCrown(eng::Node* crown, int met, int total);
// Shows `crown` with `sprite`, or hides it for "".
void showCrownSprite(eng::Node* crown, const std::string& sprite);
// The crown of the number of completed prefectures (of 47).
std::string prefectureCrownOf(int completed);

// The stage tables already read, by region (a visit of the screen reads each once).
using StageCache = std::map<int, std::vector<StageMaster>>;
// The stages of a prefecture in table order, from the cache (read when missing; `cache` may be
// null).
std::vector<StageMaster> stagesOf(eng::Game& game, int worldId, StageCache* cache);
// The record of a stage, created now (and stored) when there is none: weak points of stages up to
// 10299 count as found from the start, the others as not found yet.
UserStage findOrCreateRecord(DataService& db, const StageMaster& stage, std::vector<UserStage>& records);
// Whether the record has found every weak point the stage has.
bool allFound(const StageMaster& stage, const UserStage& record);

} // namespace collection
