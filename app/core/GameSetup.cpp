#include "app/core/GameSetup.h"

#include "aftermath/AftermathComponents.h"
#include "app/core/BuildInfo.h"
#include "battle/BattleComponents.h"
#include "collection/CollectionComponents.h"
#include "engine/Game.h"
#include "maker/MakerComponents.h"
#include "persistence/GameSettings.h"
#include "persistence/SaveBackup.h"
#include "persistence/SaveDatabase.h"
#include "persistence/SaveSafety.h"
#include "shell/AppStartup.h"
#include "shell/ShellComponents.h"
#include "shop/ShopComponents.h"
#include "social/SocialComponents.h"
#include "sortie/SortieComponents.h"
#include "story/StoryComponents.h"
#include "world/WorldComponents.h"

namespace zarvok {

void registerAllComponents(eng::ComponentRegistry& r) {
    registerShellComponents(r);
    registerSocialComponents(r);
    registerStoryComponents(r);
    registerWorldComponents(r);
    registerSortieComponents(r);
    registerBattleComponents(r);
    registerAftermathComponents(r);
    registerShopComponents(r);
    registerCollectionComponents(r);
    registerMakerComponents(r);
}

void launch(eng::Game& game) {
    eng::Game::Activation active(game);
    // A save this build cannot read is refused before anything could take it for a first launch.
    SaveSafety::requireReadable(game.prefs(), GameSettings::of(game), game.app().persistentDataPath());
    // A copy of the save at each start (the newest three kept); the game plays on without one.
    if (auto* save = dynamic_cast<SaveDatabase*>(&game.prefs());
        save && save->connection() && !save->keys().empty()) {
        try {
            SaveBackup::takeRolling(save->connection(), save->folder(), buildinfo::version());
        } catch (const std::exception& e) {
            game.log().warning(std::string("save: no backup this time: ") + e.what());
        }
    }
    registerAllComponents(game.registry());
    // The objects that live for the whole run: the record database service (the game's object
    // DataService), the music and effect players (nodes under the persistent root).
    AppStartup::initialize(game);
    // The first scene; its controller runs the start-up sequence.
    game.scenes().load("RootScene");
    game.scenes().applyPending();
}

} // namespace zarvok
