// Small helpers of the result and rest screens: the stage record the stage list would create.
#pragma once

#include "master/StageMaster.h"
#include "persistence/UserStage.h"
#include "shell/StageRecord.h"

#include <string>

class DataService;

namespace aftermath {

// A fresh record of a stage, as the stage list makes it.
using stagerecord::newStageRecord;

} // namespace aftermath
