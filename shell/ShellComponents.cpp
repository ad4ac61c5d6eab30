#include "shell/ShellComponents.h"

#include "engine/Scene.h"
#include "shell/BGMListener.h"
#include "shell/LineLayout.h"
#include "shell/LoopListener.h"
#include "shell/MGDialogView.h"
#include "shell/MGHeadder.h"
#include "shell/MGSceneManager.h"
#include "shell/MGTabBar.h"
#include "shell/PlaceholderScreen.h"
#include "shell/RootManager.h"
#include "shell/SEListener.h"
#include "shell/SortingLayer.h"

void registerShellComponents(eng::ComponentRegistry& registry) {
    registry.add<MGSceneManager>("MGSceneManager");
    registry.add<MGTabBar>("MGTabBar");
    registry.add<MGDialogView>("MGDialogView");
    registry.add<MGHeadder>("MGHeadder");
    registry.add<RootManager>("RootManager");
    registry.add<RootManagerGUI>("RootManagerGUI");
    registry.add<BGMListener>("BGMListener");
    registry.add<LoopListener>("LoopListener");
    registry.add<SEListener>("SEListener");
    registry.add<LineLayout>("LineLayout");
    registry.add<SortingLayer>("SortingLayer");
    registry.add<PlaceholderScreen>("PlaceholderScreen");
}
