#include "sortie/AnimationResult.h"

#include "persistence/ZDatabase.h"
#include "sortie/SortieCommon.h"

void AnimationResult::onEnable() {
    sortie::playSE("s_19");
    if (ZDatabase::ReadEnc(prefkey::User_Tutorial) == 1) sortie::layMiniStory(game(), 1002);
}
