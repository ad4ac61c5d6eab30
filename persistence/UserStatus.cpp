/*
 * Binds the seven status columns to their members and formats a record as text. The labels in that
 * text are lower case and differ from the column names, such as redcoin for RedCoin.
 */
#include "persistence/UserStatus.h"

#include <fmt/format.h>

std::span<const RecordColumn<UserStatus>> UserStatus::Columns() {
    static const RecordColumn<UserStatus> columns[] = {
        {"Coin", &UserStatus::Coin},
        {"Star", &UserStatus::Star},
        {"HP", &UserStatus::HP},
        {"RedCoin", &UserStatus::RedCoin},
        {"MaxHP", &UserStatus::MaxHP},
        {"Rank", &UserStatus::Rank},
        {"GameStatus", &UserStatus::GameStatus},
    };
    return columns;
}

std::string UserStatus::toString() const {
    return fmt::format("id:{0},coin:{1},star:{2},hp:{3},redcoin:{4},maxhp:{5},rank:{6},gamestatus:{7}", ID,
                       Coin, Star, HP, RedCoin, MaxHP, Rank, GameStatus);
}
