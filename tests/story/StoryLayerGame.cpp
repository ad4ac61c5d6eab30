// The game as far as the story layer: the shell's, the social and the story components, the
// persistent objects, then "RootScene". The story fixture starts its sessions with it in place of
// the whole app's launch, so the screens above the stories are its own stand-ins.
#include "StoryFixture.h"

#include "engine/Game.h"
#include "shell/AppStartup.h"
#include "shell/ShellComponents.h"
#include "social/SocialComponents.h"
#include "story/StoryComponents.h"

namespace storytest {

void launchStoryLayer(eng::Game& game) {
    registerShellComponents(game.registry());
    registerSocialComponents(game.registry());
    registerStoryComponents(game.registry());
    AppStartup::initialize(game);
    game.scenes().load("RootScene");
    game.scenes().applyPending();
}

driver::Options StoryGameTest::sessionOptions(const std::string& saveDir) {
    driver::Options o = GameTest::sessionOptions(saveDir);
    o.launch = launchStoryLayer;
    return o;
}

} // namespace storytest
