// What every screen shares: scene routing, the header bar, the tab bar, the dialog, music and effect players,
// the title. Registers the shell's components by the names layout files use: "MGSceneManager", "MGTabBar",
// "MGDialogView", "MGHeadder", "RootManager", "RootManagerGUI", "BGMListener", "LoopListener",
// "SEListener", "LineLayout", "SortingLayer", "PlaceholderScreen".
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerShellComponents(eng::ComponentRegistry& registry);
