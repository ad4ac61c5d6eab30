// Controller of the title scene ("RootScene"). Every time the scene starts it runs the start-up
// sequence: first-login values, creation and seeding of the record tables, the one-time opening,
// resuming an interrupted sortie by SceneState, title music and the loading cover.
//
// Layout (data/Scenes/RootScene.json): on "Canvas" (with SceneRouter) this component, and the
// children "Title/StartButton" (changeScene), "Title/ResetButton" (Reset, after a two-button
// confirmation in "Dialog"), "Title/ClearButton" (Clear; shown only in developer mode),
// "TabBar" (prefab) and "Loading" (cover hidden one second after the title settles).
#pragma once

#include "engine/Component.h"
#include "master/StageMaster.h"

#include <string>
#include <vector>

class TabBar;
class DialogView;

class TitleScreen : public eng::Component {
  public:
    static constexpr const char* stageMasterPath = "Master/StageMaster/stage_master_";

    void awake() override;
    void start() override;

    // The title's start control: story for the early tutorial or a due story, else the world map.
    void changeScene();
    // Resumes an interrupted sortie: SceneState 4 -> battle, 1..3 -> standby, else stay.
    void switchScene();
    // Erases all player values and re-creates and seeds the record tables (no confirmation here:
    // the reset control asks first).
    void reset();
    // Developer shortcut: unlocks worlds 1 to 4 and lists their stages.
    void clearAllStages();

    TabBar* tabBar = nullptr;
    eng::Node* loading = nullptr;
    std::vector<StageMaster> stageMasterList;

  private:
    void askReset();
    bool starting_ = false;
    DialogView* dialog_ = nullptr;
};

// Companion of TitleScreen on the title; it does nothing.
class TitleScreenView : public eng::Component {};
