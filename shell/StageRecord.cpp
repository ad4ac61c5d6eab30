/*
 * Builds the blank record of a stage from its master row.
 */
#include "shell/StageRecord.h"

namespace stagerecord {

UserStage newStageRecord(const StageMaster& row) {
    const int weak[5] = {row.weakType1, row.weakType2, row.weakType3, row.weakType4, row.weakType5};
    int slot[5];
    // A weakness of 3 stays 3 on stage 10204 but becomes 100 on stage 10301; an empty slot stays 0
    // on both.
    for (int k = 0; k < 5; ++k)
        slot[k] = row.stage_id <= kOpenWeaknessLastStage ? weak[k] : (weak[k] != 0 ? 100 : 0);
    UserStage r;
    r.ID = row.stage_id;
    r.StageId = row.stage_id;
    r.Clear = 0;
    r.Rank = 0;
    r.WeakType1 = slot[0];
    r.WeakType2 = slot[1];
    r.WeakType3 = slot[2];
    r.WeakType4 = slot[3];
    r.WeakType5 = slot[4];
    return r;
}

} // namespace stagerecord
