// Small helpers of the result and rest screens: the record database, music played once, and the
// stage record the stage list would create.
#pragma once

#include "master/StageMaster.h"
#include "persistence/UserStage.h"

#include <string>

class DataService;

namespace aftermath {

// The game's record database; throws when it is not set up.
DataService& database();
// Plays a track once ("b_10") if the music player exists.
void playMusicOnce(const std::string& id);
// A fresh record of a stage: 100 per weakness slot ("not found yet"), 0 for no weakness; the first
// two areas of region 1 (ids up to 10299) show their weaknesses from the start.
UserStage newStageRecord(const StageMaster& row);

} // namespace aftermath
