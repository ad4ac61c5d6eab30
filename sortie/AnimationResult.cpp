/*
 * Plays a sound whenever the component is enabled and, at tutorial value 1, also starts mini story
 * 1002.
 */
#include "sortie/AnimationResult.h"

#include "persistence/ZDatabase.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"

void AnimationResult::onEnable() {
    shell::playEffect(game(), "s_19");
    if (ZDatabase::ReadEnc(prefkey::User_Tutorial) == 1) shell::layMiniStory(game(), 1002);
}
