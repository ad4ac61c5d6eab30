#include "aftermath/AftermathCommon.h"

#include "persistence/DataService.h"
#include "shell/BGMListener.h"
#include "shell/SystemBase.h"

#include <stdexcept>

namespace aftermath {

DataService& database() {
    if (DataService* db = SystemBase<DataService>::Instance()) return *db;
    throw std::runtime_error("aftermath: the record database is not set up");
}

void playMusicOnce(const std::string& id) {
    if (auto* bgm = BGMListener::Instance()) bgm->changeBGM(id, false);
}

UserStage newStageRecord(const StageMaster& row) {
    constexpr int kOpenWeaknessLastStage = 10299;
    const int weak[5] = {row.weakType1, row.weakType2, row.weakType3, row.weakType4, row.weakType5};
    int slot[5];
    for (int k = 0; k < 5; ++k)
        slot[k] = row.stage_id <= kOpenWeaknessLastStage ? weak[k] : (weak[k] != 0 ? 100 : 0);
    UserStage r;
    r.ID = row.stage_id;
    r.StageId = row.stage_id;
    r.WeakType1 = slot[0];
    r.WeakType2 = slot[1];
    r.WeakType3 = slot[2];
    r.WeakType4 = slot[3];
    r.WeakType5 = slot[4];
    return r;
}

} // namespace aftermath
