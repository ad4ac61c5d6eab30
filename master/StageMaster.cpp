#include "master/StageMaster.h"

std::span<const MasterField<StageMaster>> StageMaster::Fields() {
    static const MasterField<StageMaster> fields[] = {
        {"stage_id", &StageMaster::stage_id},
        {"title", &StageMaster::title},
        {"world_title", &StageMaster::world_title},
        {"difficult", &StageMaster::difficult},
        {"weakType1", &StageMaster::weakType1},
        {"weakTypeRate1", &StageMaster::weakTypeRate1},
        {"weakType2", &StageMaster::weakType2},
        {"weakTypeRate2", &StageMaster::weakTypeRate2},
        {"weakType3", &StageMaster::weakType3},
        {"weakTypeRate3", &StageMaster::weakTypeRate3},
        {"weakType4", &StageMaster::weakType4},
        {"weakTypeRate4", &StageMaster::weakTypeRate4},
        {"weakType5", &StageMaster::weakType5},
        {"weakTypeRate5", &StageMaster::weakTypeRate5},
        {"stageCoin", &StageMaster::stageCoin},
        {"battleCoinRate", &StageMaster::battleCoinRate},
        {"description", &StageMaster::description},
        {"bg", &StageMaster::bg},
        {"bgm", &StageMaster::bgm},
    };
    return fields;
}
