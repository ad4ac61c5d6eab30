/*
 * Binds each stage column name to the member that holds it and formats a record as one line of
 * text. The key ID appears in the text but not in the column list.
 */
#include "persistence/UserStage.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserStage>> UserStage::Columns() {
    // Static, because the returned span only points at these entries and does not own them.
    static const RecordColumn<UserStage> columns[] = {
        {"StageId", &UserStage::StageId},     {"Clear", &UserStage::Clear},
        {"Rank", &UserStage::Rank},           {"WeakType1", &UserStage::WeakType1},
        {"WeakType2", &UserStage::WeakType2}, {"WeakType3", &UserStage::WeakType3},
        {"WeakType4", &UserStage::WeakType4}, {"WeakType5", &UserStage::WeakType5},
    };
    return columns;
}

std::string UserStage::toString() const {
    return fmt::format("id:{0},stageId:{1},clear:{2},rank:{3},weakType1:{4},weakType2:{5},weakType3:{6},"
                       "weakType4:{7},weakType5:{8}",
                       ID, StageId, Clear, Rank, WeakType1, WeakType2, WeakType3, WeakType4, WeakType5);
}
