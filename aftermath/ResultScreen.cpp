/*
 * Settles a sortie in one pass at scene start and leaves the tap handler only the choice of the
 * next scene. start() runs the steps in a fixed order, each leaving its result in members for the
 * later ones: setWin supplies percent, isWin and rank, the loaders supply the stage list, strategy
 * and weapon, and setStage turns these into the saved record and the coins. Lasting results go to
 * StoredValues and the UserStage table under one SaveAction. The static functions at the end hold
 * the rules and work from their arguments alone.
 */
#include "aftermath/ResultScreen.h"

#include "aftermath/AftermathCommon.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Random.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/CharacterInfo.h"
#include "shell/EffectPlayer.h"
#include "shell/Flavour.h"
#include "shell/HeaderBar.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/StoryMilestones.h"
#include "shell/TabBar.h"
#include "sortie/WeaponCard.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

// ---- index ----
// widgets · set-up · outcome and stars · weapon line · stage record and coins · motivation ·
// advice · next stage · moving on · rules

namespace {

constexpr const char* kStar = "Stage/get_star";
constexpr const char* kWeakIcon = "Weak/weak";

// Points into the given record, so writing through the result changes that record. The slot must
// be 0 to 4; it is not checked.
int* weakField(UserStage& r, int slot) {
    int* f[5] = {&r.WeakType1, &r.WeakType2, &r.WeakType3, &r.WeakType4, &r.WeakType5};
    return f[slot];
}

// Lists the slots in the same order as weakField, so one slot number means the same weakness in
// the master and in the player's record.
int masterWeak(const StageMaster& s, int slot) {
    const int w[5] = {s.weakType1, s.weakType2, s.weakType3, s.weakType4, s.weakType5};
    return w[slot];
}

} // namespace

// ---- widgets ----

void ResultScreen::awake() {
    armTip = require("Result/Card/ArmTip").get<WeaponCard>();
    if (!armTip) throw std::runtime_error("ResultManager: Result/ArmTip needs the ArmTip component");
    armText = &eng::textOf(require("Result/Card/ArmText"));
    coinText = &eng::textOf(require("Result/Card/CoinText"));
    adviceText = &eng::textOf(require("Result/Advice/AdviceText"));
    resultPanel = &eng::imageOf(require("Result/ResultPanel"));
    resultBackground = &eng::imageOf(require("ResultBackGround"));
    star1 = &eng::imageOf(require("Result/Stars/Star1"));
    star2 = &eng::imageOf(require("Result/Stars/Star2"));
    star3 = &eng::imageOf(require("Result/Stars/Star3"));
    // Index 0 holds "Weak1", matching the slot numbers of weakSlot. Clearing first keeps the list
    // at five entries if awake runs again.
    weakObjList.clear();
    for (int i = 1; i <= 5; ++i) {
        eng::Node& slot = require("Result/Card/Weak/Weak" + std::to_string(i));
        // Required here although the result is dropped, because setStage uses the found "Icon"
        // without a null check.
        require("Result/Card/Weak/Weak" + std::to_string(i) + "/Icon");
        require("Result/Card/Weak/Weak" + std::to_string(i) + "/New").setActive(false);
        weakObjList.push_back(&slot);
    }
    eng::buttonOf(require("TapArea")).addListener([this] { onClick(); });
}

// ---- set-up ----

void ResultScreen::start() {
    // The sortie is settled from here on. Marked before anything is paid, so that a start-up
    // after a set-up cut short (the game killed in its middle, or failing) goes home instead of
    // back through the battle into a second roll and payment. The whole payout (the scene state,
    // stars, rank, weaknesses, coins, motivation, next stage and tutorial step) is one commit.
    SaveAction action(game());
    StoredValues::of(game()).writeEnc(prefkey::SceneState, 0);
    headerBar = HeaderBar::of(node());
    tabBar = TabBar::of(node());
    if (headerBar) headerBar->bindParts();
    // Read before setNextStage, which sets User_ActiveStage back to 0 on a win.
    stage_id = StoredValues::of(game()).readEnc(prefkey::User_ActiveStage);

    // The order matters from here. setWin decides the rate and rank that setArm and setStage use,
    // and the strategy and weapon must be loaded before setStage, which reveals their attributes
    // and pays by strategy.
    setWin();
    loadMaster(stage_id);
    setStrategy(StoredValues::of(game()).readEnc(prefkey::Select_Strategy));
    arm_id = StoredValues::of(game()).readEnc(prefkey::Active_Arm);
    setArm(arm_id);

    setStage(stage_id);
    setMotivation();
    setAdvice(isWin);
    // A failed sortie leaves the active, selected and current stage untouched.
    if (isWin) setNextStage(stage_id);

    sendChallengeEvent();

    if (tabBar) tabBar->refreshTab();

    // Moves the tutorial on by one step per result, 1 to 2 or 2 to 3; changeScene reads the new
    // step to pick the story. Outside those steps the coin doubling flag is cleared, after
    // setStage has used it.
    switch (StoredValues::of(game()).readEnc(prefkey::User_Tutorial)) {
    case 1:
        StoredValues::of(game()).writeEnc(prefkey::User_Tutorial, 2);
        break;
    case 2:
        StoredValues::of(game()).writeEnc(prefkey::User_Tutorial, 3);
        break;
    default:
        StoredValues::of(game()).writeEnc(prefkey::Tweet_Coin, 0);
        break;
    }
    action.commit();
}

// Needs setWin, setStrategy and setArm to have run. After a failure the rank sent is 0, since
// stars are given on a win only.
void ResultScreen::sendChallengeEvent() {
    game().analytics().event("Challenge_Stage", {{"isClear", isWin ? "true" : "false"},
                                                 {"StageId", std::to_string(stage_id)},
                                                 {"Rank", std::to_string(rank)},
                                                 {"Percent", fmt::format("{}", percent)},
                                                 {"Arm", std::to_string(arm_id)},
                                                 {"Strategy", std::to_string(strategy_id)}});
}

// ---- outcome and stars ----

void ResultScreen::setWin() {
    percent = StoredValues::of(game()).readEnc(prefkey::Battle_Power);
    isWin = false;
    // setStar adds to rank, so it has to start from zero.
    rank = 0;
    lastRoll = -1;

    const auto& bosses = SharedTables::of(game()).getBossMaster();
    // A stage counts as a boss stage when its id is also an id in the boss master.
    bool boss =
        std::any_of(bosses.begin(), bosses.end(), [&](const EnemyMaster& b) { return b.id == stage_id; });
    if (boss) {
        // No roll is made for a boss: it is beaten when its stored hit points are 0 or less. The
        // rate still decides the stars afterwards.
        isWin = StoredValues::of(game()).readEnc(prefkey::BossHP_Result) <= 0;
    } else {
        lastRoll = eng::Random::fromTickCount(game().clock()).next(100);
        isWin = isSuccess(percent, lastRoll);
    }
    game().log().info(fmt::format("Result: stage {} rate {} {} -> {}", stage_id, percent,
                                  boss ? std::string("boss") : "roll " + std::to_string(lastRoll),
                                  isWin ? "clear" : "failed"));
    if (isWin) setStar(percent);

    // The sortie is reported once, by the set-up, when the weapon and the strategy are known too.
    if (isWin) {
        shell::playMusic(game(), "b_10", false);
        resultBackground->node().setActive(false);
        // The effect follows the start of the music by six seconds, through the component's own
        // step queue.
        steps().wait(6.0f).then([this] { winSE(); });
    } else {
        shell::playMusic(game(), "b_11", false);
        resultPanel->setSprite("result_faild");
        resultBackground->setSprite("BackGround/result_faild_bg");
        resultBackground->node().setActive(true);
    }
}

void ResultScreen::winSE() {
    shell::playEffect(game(), "s_19");
}

// Adds one star for each limit reached: 72 passes 0 and 60 and gives two, 90 gives three. The
// limits must stay equal to those in starsFor.
void ResultScreen::setStar(float _percent) {
    if (_percent >= 0) {
        ++rank;
        star1->setSprite(kStar);
    }
    if (_percent >= 60) {
        ++rank;
        star2->setSprite(kStar);
    }
    if (_percent >= 90) {
        ++rank;
        star3->setSprite(kStar);
    }
}

// The digits above the last four select the file: stage 20305 loads the table ending in 2. The old
// list is replaced, so pointers from stageRow do not outlive this call.
void ResultScreen::loadMaster(int worldId) {
    StageTable loader;
    loader.loadMaster(game(), stageMasterPath + std::to_string(worldId / 10000));
    stageMasterList = loader.body;
}

// An unknown id leaves strategy empty, so it costs nothing and reveals nothing. strategy_id keeps
// the id even then, and the coin and motivation rules go by it.
void ResultScreen::setStrategy(int _strategyId) {
    strategy_id = _strategyId;
    strategy.reset();
    if (const StrategyMaster* s = SharedTables::of(game()).strategy(strategy_id)) strategy = *s;
    if (!strategy)
        game().log().warning(
            fmt::format("ResultManager: no strategy {} in the strategy master", strategy_id));
}

// ---- weapon line ----

void ResultScreen::setArm(int armId) {
    // Emptied first, so a missing weapon cannot leave an earlier one behind; setStage then skips
    // the weapon's reveal. The card is hidden and the line shows the rate alone.
    arm.reset();
    if (const ArmMaster* a = SharedTables::of(game()).arm(armId)) arm = *a;
    if (!arm) {
        game().log().warning(fmt::format("ResultManager: no weapon {} in the weapon master", armId));
        armTip->node().setActive(false);
        armText->setText("...<color=#FF9F27>" + rateText(percent) + "%</color>");
        return;
    }
    // Stays 0 when the player's table has no row for the weapon; with several rows the last one
    // counts.
    int lv = 0;
    for (const UserWeapon& w : DataService::of(game()).read<UserWeapon>())
        if (w.ArmId == armId) lv = w.Lv;
    // The first two arguments are made zero-based: weakType 3 is passed as 2, and an arm_id of 305
    // as 305 % 100 - 1 = 4.
    armTip->setArmTip(arm->weakType - 1, arm->arm_id % 100 - 1, arm->rarity, lv);
    armText->setText(arm->title + "...<color=#FF9F27>" + rateText(percent) + "%</color>");
}

// ---- stage record and coins ----

const StageMaster* ResultScreen::stageRow(int stageId) const {
    // The result points into stageMasterList, or is null when the loaded world lacks the stage.
    for (const StageMaster& s : stageMasterList)
        if (s.stage_id == stageId) return &s;
    return nullptr;
}

// Hands back a copy; changes reach the table only through the update call in setStage.
UserStage ResultScreen::stageRecord(const StageMaster& row) {
    DataService& db = DataService::of(game());
    for (const UserStage& r : db.read<UserStage>())
        if (r.StageId == row.stage_id) return r;
    // The stage list makes this row before a stage can be played; a save without it (damaged or
    // edited) gets the row the list would have made, so the result is kept.
    game().log().warning(fmt::format("ResultManager: stage {} had no record; creating it", row.stage_id));
    UserStage r = aftermath::newStageRecord(row);
    db.insert(r);
    return r;
}

void ResultScreen::setStage(int _stageId) {
    // A stage missing from the master stops the set-up with an exception, before start() reaches
    // its commit.
    const StageMaster* row = stageRow(_stageId);
    if (!row)
        throw std::runtime_error(fmt::format("ResultManager: stage {} is not in {}{}", _stageId,
                                             stageMasterPath, _stageId / 10000));
    UserStage record = stageRecord(*row);

    // Records an attribute only if the stage really has it, in the slot the master gives it. The
    // "New" badge appears when that slot still held 100, so a weapon and strategy with the same
    // attribute trigger it once.
    auto reveal = [&](int weakType) {
        std::optional<int> slot = weakSlot(*row, weakType);
        if (!slot) return;
        int* field = weakField(record, *slot);
        if (*field == 100) weakObjList[*slot]->find("New")->setActive(true);
        *field = weakType;
    };
    if (arm) reveal(arm->weakType);
    if (strategy) reveal(strategy->effectType);

    // Stars are paid for improvement only: going from rank 1 to 3 adds 2, and repeating rank 3
    // adds none. Without a header bar the total is written straight to the store.
    if (rank > record.Rank) {
        if (headerBar)
            headerBar->addStar(rank - record.Rank);
        else
            StoredValues::of(game()).writeEnc(prefkey::User_Star,
                                              StoredValues::of(game()).readEnc(prefkey::User_Star) + rank -
                                                  record.Rank);
        record.Rank = rank;
    }
    // Saved after a failure as well, so weaknesses revealed in a lost sortie are kept.
    DataService::of(game()).update(record);

    // A slot holding 0 is hidden; any other value is appended to the icon name, so 3 shows
    // "Weak/weak3".
    for (int i = 0; i < 5; ++i) {
        int value = *weakField(record, i);
        weakObjList[i]->setActive(value != 0);
        if (value != 0)
            eng::imageOf(*weakObjList[i]->find("Icon")).setSprite(kWeakIcon + std::to_string(value));
    }

    // With a base of 100 and a tally of 20, getCoin is 120. If Tweet_Coin is 1 the bonus is
    // another 120: the text shows 240, while the purse receives base plus bonus, 220. The tally
    // itself is not added to the purse here.
    int tally = StoredValues::of(game()).readEnc(prefkey::Battle_GetCoin);
    int base = stageCoins(row->stageCoin, game().random().range(0.7f, 1.2f), strategy_id);
    getCoin = base + tally;
    int bonus = StoredValues::of(game()).readEnc(prefkey::Tweet_Coin) == 1 ? getCoin : 0;
    coinText->setText("..." + std::to_string(getCoin + bonus) + "カルマ");
    if (headerBar)
        headerBar->addCoin(base + bonus);
    else
        StoredValues::of(game()).writeEnc(
            prefkey::User_Coin, StoredValues::of(game()).readEnc(prefkey::User_Coin) + base + bonus);
    // Reset once counted, so the next result does not include the same tally again.
    StoredValues::of(game()).writeEnc(prefkey::Battle_GetCoin, 0);

    if (eng::Node* title = find("Result/StageTitle"))
        if (auto* t = title->get<eng::Text>()) t->setText(row->world_title + "  " + row->title);
}

// ---- motivation ----

void ResultScreen::setMotivation() {
    // The cost is added to the motivation, so a strategy that tires the player carries a negative
    // number.
    int cost = strategy ? strategy->cost : 0;
    int hp = motivationAfter(StoredValues::of(game()).readEnc(prefkey::User_HP),
                             StoredValues::of(game()).readEnc(prefkey::User_MaxHP), cost, strategy_id, isWin);
    StoredValues::of(game()).writeEnc(prefkey::User_HP, hp);
    if (headerBar) headerBar->showValues();
}

// ---- advice ----

void ResultScreen::setAdvice(bool _isWin) {
    const std::vector<std::string>& lines = _isWin ? flavour::resultAdviceWin : flavour::resultAdviceLose;
    // With no lines the advice text, heading and face all stay as the layout has them.
    if (lines.empty()) return;
    const std::string& line = lines[game().random().range(0, static_cast<int>(lines.size()))];
    adviceText->setText(line);
    // The box is headed by whoever speaks: a line "Xいわく「…」" is X's, any other hint ミルテ's.
    int speaker = CharacterInfo::Milte;
    // rfind with position 0 tests whether the line begins with the speaker's name and いわく; a name
    // further inside the line does not count.
    for (int c = CharacterInfo::Pelka; c < CharacterInfo::TV; ++c)
        if (line.rfind(CharacterInfo::nameOf(c) + "いわく", 0) == 0) speaker = c;
    if (eng::Node* heading = node().find("Result/Advice/Heading"))
        if (auto* t = heading->get<eng::Text>())
            t->setText(CharacterInfo::nameOf(speaker) + "の ワンポイント");
    if (eng::Node* face = node().find("Result/Advice/Face"))
        if (auto* img = face->get<eng::Image>())
            img->setSprite("Talk/" + CharacterInfo::imageOf(speaker) + "_icon_2");
}

// ---- next stage ----

void ResultScreen::setNextStage(int _stageId) {
    int next;
    // The frontier moves only when the stage just won is the frontier itself. Winning an older
    // stage again leaves it alone and selects that same stage, which is why User_ActiveStage is
    // read before it is zeroed below.
    if (_stageId == StoredValues::of(game()).readEnc(prefkey::User_CurrentStage)) {
        next = nextStageOf(_stageId, stageMasterList);
        StoredValues::of(game()).writeEnc(prefkey::User_CurrentStage, next);
    } else {
        next = StoredValues::of(game()).readEnc(prefkey::User_ActiveStage);
    }
    StoredValues::of(game()).writeEnc(prefkey::User_SelectStage, next);
    StoredValues::of(game()).writeEnc(prefkey::User_ActiveStage, 0);
    // Takes the stage just won, not the next one.
    StoryMilestones::isNextStory(game(), _stageId);
}

// ---- moving on ----

void ResultScreen::onClick() {
    // Later taps are ignored, so the scene change is queued once.
    if (clicked_) return;
    clicked_ = true;
    shell::playEffect(game(), "s_1");
    steps().wait(0.1f).then([this] { changeScene(); });
}

void ResultScreen::changeScene() {
    // Runs after start() has advanced the step, so 2 means the first tutorial sortie has just been
    // settled. The tutorial stories take precedence over a story marked in Story_Must; with
    // neither, the world map follows.
    switch (StoredValues::of(game()).readEnc(prefkey::User_Tutorial)) {
    case 2:
        StoredValues::of(game()).writeEnc(prefkey::Load_StoryId, 102);
        SceneRouter::loadMainScene(game(), SceneRouter::StoryScene);
        return;
    case 3:
        StoredValues::of(game()).writeEnc(prefkey::Load_StoryId, 103);
        SceneRouter::loadMainScene(game(), SceneRouter::StoryScene);
        return;
    default:
        break;
    }
    if (StoredValues::of(game()).readEnc(prefkey::Story_Must) == 1)
        SceneRouter::loadMainScene(game(), SceneRouter::StoryScene);
    else
        SceneRouter::loadMainScene(game(), SceneRouter::WorldScene);
}

// ---- rules ----

double ResultScreen::toRoundDown(double value, int digits) {
    // Shifts the wanted decimals in front of the point, cuts, and shifts back: 57.26 with one
    // digit goes 572.6, 572, 57.2. Negative values use ceil so that they also move towards zero,
    // -1.27 becoming -1.2.
    double scale = std::pow(10.0, digits);
    double v = value * scale;
    return (v > 0 ? std::floor(v) : std::ceil(v)) / scale;
}

std::string ResultScreen::rateText(float percent) {
    return fmt::format("{}", toRoundDown(static_cast<double>(percent), 1));
}

bool ResultScreen::isSuccess(float percent, int roll) {
    // The bonus starts strictly above 10: a rate of 10 wins on rolls 0 to 10, a rate of 11 on
    // rolls 0 to 21. From 90 upwards every roll up to 99 wins.
    float bonus = percent > 10 ? 10.0f : 0.0f;
    return percent + bonus >= static_cast<float>(roll);
}

int ResultScreen::starsFor(float percent) {
    // Each comparison counts as 0 or 1, so 75 gives 1 + 1 + 0 = 2.
    return (percent >= 0) + (percent >= 60) + (percent >= 90);
}

std::optional<int> ResultScreen::weakSlot(const StageMaster& stage, int weakType) {
    // Zero stands for no attribute; without this test it would match an empty slot of the stage.
    if (weakType == 0) return std::nullopt;
    for (int i = 0; i < 5; ++i)
        if (masterWeak(stage, i) == weakType) return i;
    return std::nullopt;
}

int ResultScreen::stageCoins(int stageCoin, float factor, int strategyId) {
    // Cut to an integer before the strategy applies, and again after it: 103 coins at factor 1.0
    // with strategy 7002 give 154.5, paid as 154.
    int base = static_cast<int>(static_cast<float>(stageCoin) * factor);
    switch (strategyId) {
    case 5001:
        return 0;
    case 7001:
        return static_cast<int>(static_cast<float>(base) * 1.2f);
    case 7002:
        return static_cast<int>(static_cast<float>(base) * 1.5f);
    case 7003:
        return base * 2;
    default:
        return base;
    }
}

int ResultScreen::nextStageOf(int stageId, const std::vector<StageMaster>& stages) {
    auto has = [&](int id) {
        return std::any_of(stages.begin(), stages.end(),
                           [id](const StageMaster& s) { return s.stage_id == id; });
    };
    // Tries the next stage of the area, then the first of the next area, then the first of the
    // next world. After 20309 these are 20310, 20401 and 30101. The last is returned unchecked,
    // because the list covers one world.
    if (has(stageId + 1)) return stageId + 1;
    int nextArea = stageId - stageId % 100 + 101;
    if (has(nextArea)) return nextArea;
    return stageId / 10000 * 10000 + 10101;
}

int ResultScreen::motivationAfter(int hp, int maxHp, int cost, int strategyId, bool win) {
    int next = hp + cost;
    if (win && strategyId == 6002) next += 150;
    if (win && strategyId == 6001) next += 40;
    // The limit comes after the win bonus: 50 - 20 + 150 = 180 becomes 120 when maxHp is 120. A
    // lost sortie gets the cost alone.
    return std::min(next, maxHp);
}
