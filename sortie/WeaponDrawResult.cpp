/*
 * Both calls sit in onEnable, so they run again at each activation, not just the first.
 */
#include "sortie/WeaponDrawResult.h"

#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/SceneRouter.h"

void WeaponDrawResult::onEnable() {
    shell::playEffect(game(), "s_19");
    if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) == 1) shell::layMiniStory(game(), 1002);
}
