#pragma once

#include "persistence/UserRecord.h"

#include <span>
#include <string>

// Created with the other tables and never written or read (player status lives in the
// preference store).
struct UserStatus {
    static constexpr const char* tableName = "UserStatus";
    int ID = 0;
    int Coin = 0;
    int Star = 0;
    int HP = 0;
    int RedCoin = 0;
    int MaxHP = 0;
    int Rank = 0;
    int GameStatus = 0;

    static std::span<const RecordColumn<UserStatus>> Columns();
    // "id:{0},coin:{1},star:{2},hp:{3},redcoin:{4},maxhp:{5},rank:{6},gamestatus:{7}"
    std::string toString() const;
};
