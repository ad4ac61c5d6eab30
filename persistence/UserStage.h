#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// A stage the player has seen: best clear rank and the five weakness slots (0 none, 100 not yet
// found, else the attribute found).
struct UserStage {
    static constexpr const char* tableName = "UserStage";
    int ID = 0;
    int StageId = 0;
    int Clear = 0;
    int Rank = 0;
    int WeakType1 = 0;
    int WeakType2 = 0;
    int WeakType3 = 0;
    int WeakType4 = 0;
    int WeakType5 = 0;

    static std::span<const RecordColumn<UserStage>> Columns();
    // "id:{0},stageId:{1},clear:{2},rank:{3},weakType1:{4},weakType2:{5},weakType3:{6},weakType4:{7},weakType5:{8}"
    std::string toString() const;
};
