/*
 * Ties the stage table's column names to StageMaster members and gives the limits a cell must keep
 * to, so a bad number stops the load instead of reaching a screen. Weakness types run from 0 to
 * 20, the index range of kAttributeWords, and their rates from 0 to 100.
 */
#include "master/StageMaster.h"

std::span<const MasterField<StageMaster>> StageMaster::fields() {
    // Static because the returned span and the reader's column list only point into this array; a
    // plain local would be gone when fields() returns. Limits are inclusive: a weakTypeRate1 of
    // 100 loads, 101 stops the load.
    static const MasterField<StageMaster> fields[] = {
        {"stage_id", &StageMaster::stage_id},
        {"title", &StageMaster::title},
        {"world_title", &StageMaster::world_title},
        {.name = "difficult", .member = &StageMaster::difficult, .min = 1},
        {.name = "weakType1", .member = &StageMaster::weakType1, .min = 0, .max = 20},
        {.name = "weakTypeRate1", .member = &StageMaster::weakTypeRate1, .min = 0, .max = 100},
        {.name = "weakType2", .member = &StageMaster::weakType2, .min = 0, .max = 20},
        {.name = "weakTypeRate2", .member = &StageMaster::weakTypeRate2, .min = 0, .max = 100},
        {.name = "weakType3", .member = &StageMaster::weakType3, .min = 0, .max = 20},
        {.name = "weakTypeRate3", .member = &StageMaster::weakTypeRate3, .min = 0, .max = 100},
        {.name = "weakType4", .member = &StageMaster::weakType4, .min = 0, .max = 20},
        {.name = "weakTypeRate4", .member = &StageMaster::weakTypeRate4, .min = 0, .max = 100},
        {.name = "weakType5", .member = &StageMaster::weakType5, .min = 0, .max = 20},
        {.name = "weakTypeRate5", .member = &StageMaster::weakTypeRate5, .min = 0, .max = 100},
        {.name = "stageCoin", .member = &StageMaster::stageCoin, .min = 0, .max = 1000000},
        {.name = "battleCoinRate", .member = &StageMaster::battleCoinRate, .min = 0, .max = 1000},
        {"description", &StageMaster::description},
        {"bg", &StageMaster::bg},
        {"bgm", &StageMaster::bgm},
    };
    return fields;
}
