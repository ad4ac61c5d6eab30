// The game as far as the story layer, wired as the app wires its headless sessions: the shell's,
// the social and the story components, the persistent objects, then "RootScene". The shared test
// fixture asks zarvok::headlessOptions for its sessions; this program answers with this game.
#include "app/core/AppContext.h"
#include "app/core/Integrations.h"
#include "engine/Game.h"
#include "shell/GameInitializer.h"
#include "shell/ShellComponents.h"
#include "social/SocialComponents.h"
#include "story/StoryComponents.h"

namespace zarvok {

driver::Options headlessOptions(const std::string& saveDir, std::vector<std::string> dataDirs,
                                eng::Settings settings) {
    driver::Options o;
    o.saveDir = saveDir;
    o.dataDirs = std::move(dataDirs);
    o.settings = std::move(settings);
    o.launch = [](eng::Game& game) {
        eng::Game::Activation active(game);
        registerShellComponents(game.registry());
        registerSocialComponents(game.registry());
        registerStoryComponents(game.registry());
        GameInitializer::Initialize(game);
        game.scenes().load("RootScene");
        game.scenes().applyPending();
    };
    integrations::fillHeadless(o);
    return o;
}

} // namespace zarvok
