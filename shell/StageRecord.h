// The record a stage gets when it is first listed (the stage list, a reset that opens worlds,
// the result of a save without one, the collection): no clear, no rank, and per weakness slot
// 0 where the stage has none, 100 ("not found yet") for the others, except on the first two areas
// of region 1 (ids up to 10299), which show their weaknesses from the start.
#pragma once

#include "master/StageMaster.h"
#include "persistence/UserStage.h"

namespace stagerecord {

// Stages up to this id show their weaknesses from the start.
constexpr int kOpenWeaknessLastStage = 10299;

// A fresh record of the stage; its ID is the stage id until the table assigns one on insertion.
UserStage newStageRecord(const StageMaster& row);

} // namespace stagerecord
