/*
 * Ties the component names written in layout files to the classes behind them.
 */
#include "shell/ShellComponents.h"

#include "engine/Scene.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/HeaderBar.h"
#include "shell/LineLayout.h"
#include "shell/LoopPlayback.h"
#include "shell/MusicPlayer.h"
#include "shell/PlaceholderScreen.h"
#include "shell/SceneRouter.h"
#include "shell/SortingLayer.h"
#include "shell/TabBar.h"
#include "shell/TitleScreen.h"

// The strings are the contract with the layouts, not the class names: a class can be renamed
// freely, but a changed string no longer matches the layouts that use it. Odd spellings such as
// "MGHeadder" therefore have to stay as they are.
void registerShellComponents(eng::ComponentRegistry& registry) {
    registry.add<SceneRouter>("MGSceneManager");
    registry.add<TabBar>("MGTabBar");
    registry.add<DialogView>("MGDialogView");
    registry.add<HeaderBar>("MGHeadder");
    registry.add<TitleScreen>("RootManager");
    registry.add<TitleScreenView>("RootManagerGUI");
    registry.add<MusicPlayer>("BGMListener");
    registry.add<LoopPlayback>("LoopListener");
    registry.add<EffectPlayer>("SEListener");
    registry.add<LineLayout>("LineLayout");
    registry.add<SortingLayer>("SortingLayer");
    registry.add<PlaceholderScreen>("PlaceholderScreen");
}
