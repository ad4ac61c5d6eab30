// Stage talk lines of one area: "Master/TalkMaster/stage_talk" + area id; a stage's talk is its
// lines in file order.
#pragma once

#include "master/TableReader.h"

#include <span>
#include <string>

struct TalkMaster : MasterRecord<TalkMaster> {
    int stage_id = 0;
    int character_id = 0;
    int face_id = 0;
    std::string text;

    static std::span<const MasterField<TalkMaster>> fields();
};

using TalkTable = TableReader<TalkMaster>;
