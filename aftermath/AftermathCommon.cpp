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

} // namespace aftermath
