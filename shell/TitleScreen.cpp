#include "shell/TitleScreen.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/StageMaster.h"
#include "persistence/DataService.h"
#include "persistence/GameSettings.h"
#include "persistence/SaveAction.h"
#include "persistence/SaveSafety.h"
#include "persistence/StoredValues.h"
#include "shell/AppStartup.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/StageRecord.h"
#include "shell/SystemBase.h"
#include "shell/TabBar.h"

#include <algorithm>
#include <iterator>

namespace {

// Step 5 of the start-up: the player's first values.
void writeInitialValues(eng::Game& game) {
    StoredValues::of(game).writeEnc(prefkey::Status_isFirstLogin, false);
    StoredValues::of(game).writeEnc(prefkey::User_Coin, 0);
    StoredValues::of(game).writeEnc(prefkey::User_HP, 100);
    StoredValues::of(game).writeEnc(prefkey::User_MaxHP, 100);
    StoredValues::of(game).writeEnc(prefkey::User_RedCoin, 0);
    StoredValues::of(game).writeEnc(prefkey::User_Rank, 1);
    StoredValues::of(game).writeEnc(prefkey::User_CurrentStage, 10101);
    StoredValues::of(game).writeEnc(prefkey::User_SelectStage, 10101);
    StoredValues::of(game).writeEnc(prefkey::User_Tutorial, 1);
    game.log().info("ResetUser");
}

constexpr int kSeedDeck[] = {101, 201, 301, 401, 501};
constexpr int kSeedStrategies[] = {101, 201, 301, 401, 501, 601, 701};

// Step 6: every record table afresh, with the starting deck and strategies. The "tables created"
// mark follows the seeds, so an interrupted creation is made again at the next start.
void createTables(eng::Game& game, DataService& ds, bool logSteps) {
    eng::ILog& log = game.log();
    if (logSteps) log.info("Create DB 1");
    ds.create<UserStage>();
    if (logSteps) log.info("Create DB 2");
    ds.create<UserStatus>();
    ds.create<UserWeapon>();
    ds.create<UserDeck>();
    ds.create<UserStory>();
    ds.create<UserStrategy>();
    ds.create<UserShop>();
    ds.create<UserEnemy>();
    for (int id : kSeedDeck) {
        UserDeck d;
        d.StrategyId = id;
        ds.insert(d);
    }
    for (int id : kSeedStrategies) {
        UserStrategy s;
        s.StrategyId = id;
        ds.insert(s);
    }
    StoredValues::of(game).writeEnc(prefkey::Status_isDBCreate, false);
    log.info("ResetDatabase");
}

// Start-up was told to create the tables, but they hold the player's records (the stored values
// were lost or damaged, or an earlier creation was cut short): nothing is dropped. The save is
// copied aside, missing tables are made and the starting deck and strategies completed.
void repairTables(eng::Game& game, DataService& ds) {
    eng::ILog& log = game.log();
    log.warning("DBError: the record tables hold the player's records; they are kept and only completed");
    SaveSafety::copyAside(ds.dataPath, "the record tables were completed at start-up", log);
    ds.createMissingTables();
    std::vector<UserDeck> deck = ds.read<UserDeck>();
    for (size_t i = deck.size(); i < std::size(kSeedDeck); ++i) {
        UserDeck d;
        d.StrategyId = kSeedDeck[i];
        ds.insert(d);
    }
    std::vector<UserStrategy> owned = ds.read<UserStrategy>();
    for (int id : kSeedStrategies) {
        if (std::any_of(owned.begin(), owned.end(),
                        [&](const UserStrategy& s) { return s.StrategyId == id; }))
            continue;
        UserStrategy s;
        s.StrategyId = id;
        ds.insert(s);
    }
    StoredValues::of(game).writeEnc(prefkey::Status_isDBCreate, false);
}

// A deck short of its five cards or strategies short of the seven seeds: left by an older version
// killed while it created the tables. Every sortie would fail on such a save.
bool seedsIncomplete(DataService& ds) {
    if (ds.read<UserDeck>().size() < std::size(kSeedDeck)) return true;
    std::vector<UserStrategy> owned = ds.read<UserStrategy>();
    return std::any_of(std::begin(kSeedStrategies), std::end(kSeedStrategies), [&](int id) {
        return std::none_of(owned.begin(), owned.end(),
                            [&](const UserStrategy& s) { return s.StrategyId == id; });
    });
}

} // namespace

void TitleScreen::awake() {
    tabBar = TabBar::of(node());
    loading = find("Loading");
    dialog_ = DialogView::of(node());
    if (eng::Node* b = find("Title/StartButton"))
        if (auto* btn = b->get<eng::Button>()) btn->addListener([this] { changeScene(); });
    if (eng::Node* b = find("Title/ResetButton"))
        if (auto* btn = b->get<eng::Button>()) btn->addListener([this] { askReset(); });
    if (eng::Node* b = find("Title/ClearButton"))
        if (auto* btn = b->get<eng::Button>()) btn->addListener([this] { clearAllStages(); });
}

void TitleScreen::start() {
    eng::Game& g = game();
    if (eng::Node* clear = find("Title/ClearButton")) clear->setActive(AppStartup::developerMode(g));
    if (loading) loading->setActive(true);

    g.banner().request(GameSettings::of(g).advert_banner_id);
    if (tabBar) tabBar->isBackButton(false);

    bool firstLogin = StoredValues::of(game()).readEnc(prefkey::Status_isFirstLogin);
    bool dbCreate = StoredValues::of(game()).readEnc(prefkey::Status_isDBCreate);
    bool opening = StoredValues::of(game()).readEnc(prefkey::Status_isOpening);

    DataService& ds = DataService::of(game());
    if (!ds.isOpen()) ds.SetUp(game());
    // A database file that had to be started anew lacks its tables whatever the flag said: opening
    // it raises the flag. (The open file's own "tables missing" mark is not asked: it stays set for
    // the whole run, so the start-up after the opening would drop the new tables again.)
    dbCreate = dbCreate || StoredValues::of(game()).readEnc(prefkey::Status_isDBCreate);

    // The first values, the tables with their seeds and the opening's mark: one commit.
    SaveAction action(game());
    if (firstLogin) writeInitialValues(game());
    if (dbCreate && !ds.holdsRecords())
        createTables(game(), ds, true);
    else if (dbCreate || seedsIncomplete(ds))
        repairTables(game(), ds);
    if (opening) StoredValues::of(game()).writeEnc(prefkey::Status_isOpening, false);
    action.commit();
    if (opening) {
        SceneRouter::loadMainScene(game(), SceneRouter::Opening);
        return;
    }

    switchScene();
    shell::playMusic(game(), "b_2");
    shell::playEffect(game(), "s_21");
    after(1.0f, [this] {
        if (loading) loading->setActive(false);
    });
}

void TitleScreen::switchScene() {
    int state = StoredValues::of(game()).readEnc(prefkey::SceneState);
    if (state == 4)
        SceneRouter::loadMainScene(game(), SceneRouter::BattleScene);
    else if (state >= 1 && state <= 3)
        SceneRouter::loadMainScene(game(), SceneRouter::StandbyScene);
}

void TitleScreen::changeScene() {
    if (starting_) return; // one start per visit of the title
    starting_ = true;
    shell::playEffect(game(), "s_1");
    after(0.1f, [this] {
        int tutorial = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
        if (tutorial >= 1 && tutorial <= 3) {
            StoredValues::of(game()).writeEnc(prefkey::Load_StoryId, 100 + tutorial);
            SceneRouter::loadMainScene(game(), SceneRouter::StoryScene);
        } else if (StoredValues::of(game()).readEnc(prefkey::Story_Must) == 1) {
            SceneRouter::loadMainScene(game(), SceneRouter::StoryScene);
        } else {
            SceneRouter::loadMainScene(game(), SceneRouter::WorldScene);
        }
    });
}

void TitleScreen::askReset() {
    if (!dialog_) {
        reset();
        return;
    }
    shell::playEffect(game(), "s_3");
    dialog_->initDialog([this](int button) {
        if (button != DialogView::DialogButtons::Right) {
            shell::playEffect(game(), "s_2");
            dialog_->hide();
            return;
        }
        shell::playEffect(game(), "s_1");
        reset();
        dialog_->initDialog([this](int) { dialog_->hide(); });
        dialog_->setSingleDialog("データをリセットしました。\nつぎの起動から、さいしょの侵略がはじまります。",
                                 "OK");
    });
    dialog_->setDoubleDialog(
        "データをリセットしますか？\nカルマも星も、これまでの侵略の記録も\nぜんぶ消えてしまいます。",
        "やめる", "リセットする");
    dialog_->show();
}

void TitleScreen::reset() {
    SaveAction action(game());
    StoredValues::of(game()).removeAllFields();
    bool firstLogin = StoredValues::of(game()).readEnc(prefkey::Status_isFirstLogin);
    bool dbCreate = StoredValues::of(game()).readEnc(prefkey::Status_isDBCreate);
    if (firstLogin) writeInitialValues(game());
    if (dbCreate) createTables(game(), DataService::of(game()), false);
    action.commit();
}

void TitleScreen::clearAllStages() {
    SaveAction action(game());
    StoredValues::of(game()).writeEnc(prefkey::User_CurrentStage, 50101);
    StoredValues::of(game()).writeEnc(prefkey::User_SelectStage, 50101);
    StoredValues::of(game()).writeEnc(prefkey::Status_isDBCreate, false);
    DataService& ds = DataService::of(game());
    std::vector<UserStage> have = ds.read<UserStage>();
    for (int world = 1; world <= 4; ++world) {
        StageTable base;
        base.loadMaster(game(), stageMasterPath + std::to_string(world));
        stageMasterList = base.all();
        for (const StageMaster& m : stageMasterList) {
            bool known = std::any_of(have.begin(), have.end(),
                                     [&](const UserStage& s) { return s.StageId == m.stage_id; });
            if (known) continue;
            UserStage r = stagerecord::newStageRecord(m);
            ds.insert(r);
            have.push_back(r);
        }
    }
    action.commit();
    game().log().info("Clear: worlds 1-4 opened");
}
