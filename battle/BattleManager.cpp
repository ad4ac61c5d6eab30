/*
 * Runs one battle sortie, from reading the save to asking for the next scene. awake looks up the
 * scene's parts and hangs this manager's methods on their callbacks; start then chooses between a
 * rest, a boss and an ordinary walk. From there update moves an ordinary sortie round the phases
 * Default, Encounter, Battle and Win, with timeleft counting down from zero as the phase clock.
 * Attacks run beside that machine, as chains of callbacks and short delays between the log, the
 * party, the effects and the enemy. The timer's end enters Finish, which clears isFirstEnd and
 * picks the ending.
 */
#include "battle/BattleManager.h"

#include "battle/AttackEffect.h"
#include "battle/BattleBackGround.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCoinManager.h"
#include "battle/BattleCommon.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLogManager.h"
#include "battle/CriticalEffectAnimation.h"
#include "battle/Flick.h"
#include "battle/FlowerShower.h"
#include "battle/TimerSystem.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/StaticMasterLoader.h"
#include "persistence/SaveAction.h"
#include "persistence/ZDatabase.h"
#include "shell/BGMListener.h"
#include "shell/GameInitializer.h"
#include "shell/MGDialogView.h"
#include "shell/MGHeadder.h"
#include "shell/MGSceneManager.h"
#include "shell/MGTabBar.h"
#include "shell/QuitQuestion.h"
#include "shell/SEListener.h"
#include "social/BattleTweetButton.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

// Paths of the scene's parts, from the scene root.
namespace {
constexpr const char* kHPGauge = "Canvas/Headder/HP/Gauge";
constexpr const char* kCriticalEffect = "Canvas/CriticalEffect";
// From the battle view (this component's node).
constexpr const char* kBossHP = "HUD/BossHP";
constexpr const char* kBackGround = "BackGround";
constexpr const char* kCoinManager = "Field/CoinManager";
constexpr const char* kBattleStage = "Field/BattleStage";
constexpr const char* kRestStage = "Field/RestStage";
constexpr const char* kEnemy = "Field/Enemy";
constexpr const char* kFlower = "Field/RestStage/FlowerShower";
constexpr const char* kTapArea = "Field/TapArea";
constexpr const char* kFlash = "Flash";
constexpr const char* kAttackEffect = "AttackEffect";
constexpr const char* kLog = "Log";
constexpr const char* kStartBanner = "HUD/BattleStartAnimation";
constexpr const char* kEndBanner = "HUD/BattleEndAnimation";
constexpr const char* kWarning = "HUD/WarningAnimation";
constexpr const char* kRestBanner = "HUD/RestBanner";
constexpr const char* kRate = "HUD/BattleRate";
constexpr const char* kTimer = "HUD/Timer";
constexpr const char* kTimerLabel = "HUD/Timer/Label";
constexpr const char* kTweetButton = "TweetButton";

constexpr float kPunchPi = 3.14159265358979f;

} // namespace

// ============================================================================================
// Set-up
// ============================================================================================

void BattleManager::awake() {
    // The callbacks and pointers must be in place before start runs, since start already uses the
    // header, the enemy, the stages and the log.
    findParts();
}

// Gathers the parts first and wires them second, because the callbacks and buttons are set through
// the pointers found here. The rest banner, the timer, the tweet button and the tap area are
// looked up with find and may be absent, so each is tested before use; a scene without the header
// ends the set-up with an exception.
void BattleManager::findParts() {
    headder = MGHeadder::Of(node());
    tabBar = MGTabBar::Of(node());
    dialog = MGDialogView::Of(node());
    if (!headder) throw std::runtime_error("BattleManager: the scene has no Canvas/Headder");
    HPGauge = &eng::requireInScene(node(), kHPGauge);
    bossHPGauge = &require(kBossHP);
    backGround = &eng::need<BattleBackGround>(require(kBackGround), "BattleBackGround");
    coinManager = &eng::need<BattleCoinManager>(require(kCoinManager), "BattleCoinManager");
    BattleStage = &require(kBattleStage);
    RestStage = &require(kRestStage);
    for (int i = 0; i < 3; ++i)
        character[static_cast<size_t>(i)] = &eng::need<BattleCharacter>(
            require(std::string(kBattleStage) + "/Chara" + std::to_string(i)), "BattleCharacter");
    enemy = &eng::need<BattleEnemy>(require(kEnemy), "BattleEnemy");
    flash = &require(kFlash);
    flashAnimator_ = flash->get<eng::Animator>();
    flower = &eng::need<FlowerShower>(require(kFlower), "FlowerShower");
    attackEffect = &eng::need<AttackEffect>(require(kAttackEffect), "AttackEffect");
    criticalEffect = &eng::need<CriticalEffectAnimation>(eng::requireInScene(node(), kCriticalEffect),
                                                         "CriticalEffectAnimation");
    logMaster = &eng::need<BattleLogManager>(require(kLog), "BattleLogManager");
    BattleStartAnimation = &require(kStartBanner);
    BattleEndAnimation = &require(kEndBanner);
    warningAnimtion = &require(kWarning);
    restBanner_ = find(kRestBanner);
    BattleRate = &require(kRate);
    Timer = require(kTimerLabel).get<eng::Text>();
    if (eng::Node* t = find(kTimer)) timer = t->get<TimerSystem>();
    if (eng::Node* tweet = find(kTweetButton)) battleTweetButton = tweet->get<BattleTweetButton>();

    // The parts report back to this manager.
    enemy->onCriticalJumpLanded = [this] { StartCriticalEnemyAttack(); };
    enemy->onBossDefeated = [this] { SetWinBoss(); };
    for (BattleCharacter* c : character) {
        c->onAttackLanded = [this](int chara, bool critical) { StartAttackAnimation(chara, critical); };
        c->onFallen = [this] { AllDeadFinish(); };
    }
    coinManager->onBanked = [this](int money) { GetCoin(money); };
    // A critical passes through these hooks in turn: the end of the cut-in starts the speed flash,
    // the landed attack starts the strike, and the end of the strike deals the damage. The shake
    // is handed to this manager because the node to be moved is its own.
    criticalEffect->onCutInEnd = [this](int chara) { SpeedFlashAnimation(chara); };
    criticalEffect->shakeView = [this](eng::Vec3 punch, float duration, std::function<void()> done) {
        PunchView(punch, duration, 20, eng::Ease::InOutFlash, std::move(done));
    };
    criticalEffect->onStrikeEnd = [this](int chara) { FinishCritical(chara); };
    logMaster->onCritical = [this](int characterId) { StartCriticalAnimation(characterId); };
    logMaster->onEnemyAttack = [this] { StartAttackEnemyAnimation(); };
    if (timer) timer->onEnd = [this] { Finish(); };

    // Taps on the party, on the field (anyone) and on the resting party.
    for (int i = 0; i < 3; ++i) {
        if (auto* b = character[static_cast<size_t>(i)]->node().get<eng::Button>())
            b->addListener([this, i] { TapCharacter(i); });
        if (eng::Node* r = RestStage->find("Rest" + std::to_string(i)))
            if (auto* b = r->get<eng::Button>()) b->addListener([this, i] { TapCharacter(i); });
    }
    if (eng::Node* area = find(kTapArea))
        if (auto* b = area->get<eng::Button>()) b->addListener([this] { TapCharacter(100); });
}

void BattleManager::start() {
    eng::Game& g = game();
    // The rest position is taken before any shake can move the view; PunchView returns to it each
    // time.
    viewRest_ = node().localPosition();
    viewRestKnown_ = true;

    // A resumed boss sortie whose judgment was already lost (the game was closed before the
    // result): the loss plays again without a new roll. A new sortie forgets an old judgment.
    bool resumed = ZDatabase::ReadEnc(prefkey::SceneState) == 4;
    lostBefore_ = resumed && ZDatabase::ReadEnc(prefkey::Battle_BossJudged) == 1;
    if (!resumed && ZDatabase::ReadEnc(prefkey::Battle_BossJudged) != 0)
        ZDatabase::WriteEnc(prefkey::Battle_BossJudged, 0);

    // 1. The header and the motivation as they stand.
    (void)ZDatabase::ReadEnc(prefkey::isNotification);
    headder->Start();
    hp = ZDatabase::ReadEnc(prefkey::User_HP);
    maxHp = ZDatabase::ReadEnc(prefkey::User_MaxHP);
    // This is the width before the preview changes it. SetBattleCost works from this stored width
    // and not from the current one, so its second run in the first update gives the same result
    // instead of subtracting the cost twice.
    baseWidth = eng::requireChild(*HPGauge, "Volume").size().x;

    // 2.-3. The stage, its scenery, and the preview of this sortie's motivation change.
    LoadMaster();
    SetBattleCost();
    // Asks the first update to lay the preview again, in case the header has redrawn its gauge by
    // then.
    previewPending_ = true;

    // 4. Enemies the player's rank allows.
    int rank = ZDatabase::ReadEnc(prefkey::User_Rank_Battle);
    enemyMasterList.clear();
    for (const EnemyMaster& e : StaticMasterLoader::GetEnemyMaster())
        if (e.rank <= rank) enemyMasterList.push_back(e);

    // 5. The success rate stays hidden in the first two tutorial sorties.
    int tutorial = ZDatabase::ReadEnc(prefkey::User_Tutorial);
    if (tutorial <= 2) BattleRate->setActive(false);
    // The very first sortie lasts 30 s: its first enemy comes early and surely, so that the new
    // player sees a fight, the log and the coins instead of a long walk.
    quickFirstEncounter_ = tutorial <= 1;

    // 6. A boss stage has a boss whose id is the stage id.
    bossMaster.reset();
    for (const EnemyMaster& b : StaticMasterLoader::GetBossMaster())
        if (b.id == stage_id) bossMaster = b;
    // Boss mode rests on this match alone: a stage id without a boss row gives an ordinary sortie.
    // The boss has 27 points, or 10 when the tutorial value is 2, and setUpResumeOrNew uses the
    // same two numbers for a fresh boss.
    if (bossMaster) {
        isBossMode = true;
        enemy->isBoss = true;
        enemy->hpMax = tutorial == 2 ? 10 : 27;
    }
    // The developer's gesture that fells a boss at once (flick up on it).
    if (auto* f = enemy->node().get<Flick>()) f->setEnabled(isBossMode && GameInitializer::DeveloperMode(g));

    // 7.-8. Resume, or start afresh; the sortie is running from now on.
    setUpResumeOrNew(tutorial);
    // Must come after setUpResumeOrNew, which reads this key to tell a running sortie from a new
    // one. Written earlier, it would make every new sortie look resumed and skip its banner and
    // opening line.
    ZDatabase::WriteEnc(prefkey::SceneState_Run, 4);
    if (tabBar) tabBar->RefreshTab();

    // 9. A rest shows the resting party and nothing else happens.
    if (ZDatabase::ReadEnc(prefkey::isRest) == 1) {
        setUpRest();
        return;
    }

    // 10. The battle party walks on, or meets the boss at once.
    BattleStage->setActive(true);
    RestStage->setActive(false);
    if (isBossMode) {
        // setUpResumeOrNew has already called SetDefault for a fresh boss, which hides the enemy;
        // SetEncounter shows it again, so the two cannot change places.
        SetEncounter(stage_id);
        ShowRate();
        ZDatabase::WriteEnc(prefkey::Battle_BGM, 100);
    } else {
        SetDefault();
        ShowRate();
        ZDatabase::WriteEnc(prefkey::Battle_BGM, stageMaster.bgm);
    }
}

void BattleManager::setUpResumeOrNew(int tutorial) {
    std::string stageMusic = "battle_" + std::to_string(stageMaster.bgm);
    if (ZDatabase::ReadEnc(prefkey::SceneState_Run) == 4) {
        // A sortie that was already running: the boss stands where it was left.
        if (isBossMode) {
            // Set before start calls SetEncounter, which then puts the boss straight at its
            // stopping point instead of letting it walk in again.
            bossEncount = true;
            enemy->hp = ZDatabase::ReadEnc(prefkey::BossHP_Resume);
            enemy->setAnimatorOn(false);
            enemy->SetHPGouge();
        } else {
            shell::playMusic(game(), stageMusic, true);
        }
        BattleStartAnimation->setActive(false);
        return;
    }
    // A rest gets its own music, banner and log line from setUpRest, so the sortie's opening is
    // left out.
    if (ZDatabase::ReadEnc(prefkey::isRest) == 1) return;
    if (isBossMode) {
        enemy->hp = tutorial == 2 ? 10 : 27;
        // Saved at once so that a sortie closed early in the fight has a value to resume from.
        ZDatabase::WriteEnc(prefkey::BossHP_Resume, enemy->hp);
        BattleStartAnimation->setActive(false);
        playBanner(warningAnimtion);
        SetDefault();
        // The boss comes on without music; SetBattle starts the boss tune when it has reached its
        // place.
        if (auto* bgm = BGMListener::Instance()) bgm->stopBGM();
        shell::playEffect(game(), "s_13");
    } else {
        shell::playMusic(game(), stageMusic, true);
        playBanner(BattleStartAnimation);
        log("♦侵略を開始した！");
    }
}

// Puts the manager into the Rest phase, in which update handles nothing but the back button.
// isRest is kept beside state because taps and Finish look at it: a tap then makes flowers, and
// the timer's end leads to the rest scene instead of the result.
void BattleManager::setUpRest() {
    shell::playMusic(game(), "b_12", true);
    ZDatabase::WriteEnc(prefkey::Battle_BGM, 12);
    isRest = 1;
    BattleStage->setActive(false);
    RestStage->setActive(true);
    if (Timer) Timer->setText("休憩完了まで残り");
    logMaster->state = BattleLogManager::Rest;
    logMaster->nextId = 0;
    state = Rest;
    BattleRate->setActive(false);
    backGround->isStop = true;
    if (restBanner_) playBanner(restBanner_);
    // The resting party breathes slowly, each at its own pace.
    for (int i = 0; i < 3; ++i)
        if (eng::Node* r = RestStage->find("Rest" + std::to_string(i))) {
            // The target is taken from each node's own scale, so a member drawn at scale 1 swings
            // between 1 by 1 and 1.03 by 0.96. One way takes 1.1, 1.3 or 1.5 seconds for members
            // 0, 1 and 2, which keeps them out of step, and the loop has no end.
            eng::Vec3 s = r->localScale();
            eng::tween::scaleTo(*r, {s.x * 1.03f, s.y * 0.96f, 1}, 1.1f + 0.2f * static_cast<float>(i))
                ->setEase(eng::Ease::InOutSine)
                .setLoops(-1, eng::LoopType::Yoyo);
        }
    log("♦休憩をはじめた！");
}

// Finds the row of the active stage in the file chosen by the id's leading digits: with integer
// division, stage 20315 gives 2, which is added to the end of the path. A file that fails to load
// is logged and leaves the list empty, so it ends in the same fallback row as an unknown id. If
// two rows share the id, the later one is used.
void BattleManager::LoadMaster() {
    stage_id = ZDatabase::ReadEnc(prefkey::User_ActiveStage);
    std::string path = stageMasterPath + std::to_string(stage_id / 10000);
    stageMasterList.clear();
    try {
        StageMasterBase base;
        base.LoadMaster(path);
        stageMasterList = base.All();
    } catch (const std::exception& e) {
        game().log().error("BattleManager: " + std::string(e.what()));
    }
    bool found = false;
    for (const StageMaster& m : stageMasterList)
        if (m.stage_id == stage_id) {
            stageMaster = m;
            found = true;
        }
    if (!found) {
        // The sortie still runs to its end: plain scenery, ordinary coins.
        game().log().warning("BattleManager: stage " + std::to_string(stage_id) + " has no row in " + path);
        stageMaster = StageMaster{};
        stageMaster.stage_id = stage_id;
        stageMaster.battleCoinRate = 1;
        stageMaster.bgm = 1;
    }
    if (battleTweetButton) battleTweetButton->SetStage(stageMaster);
    if (timer) timer->stageTitle = stageMaster.title;
    coinRate = stageMaster.battleCoinRate;
    backGround->ChangeBackGround(stageMaster.bg);
}

void BattleManager::ShowRate() {
    float power = ZDatabase::ReadEnc(prefkey::Battle_Power);
    if (eng::Node* t = BattleRate->find("Text"))
        if (auto* text = t->get<eng::Text>())
            text->setText(fmt::format("侵略成功率:<color=#ffd700>{:.1f}%</color>", power));
}

// ============================================================================================
// Motivation preview: the part of the gauge this sortie spends (red) or a rest gives back.
// ============================================================================================

eng::Node* BattleManager::costVolume() {
    // The bar is made once and found by name on later calls, so calling this repeatedly does not
    // stack up bars.
    if (eng::Node* n = HPGauge->find("CostVolume")) return n;
    // The shared header has no preview bar; the battle screen lays one over the volume.
    eng::Node* n = HPGauge->createChild("CostVolume");
    eng::Node& volume = eng::requireChild(*HPGauge, "Volume");
    n->setSiblingIndex(volume.siblingIndex() + 1);
    n->setAnchor({0, 0.5f});
    n->setPivot({0, 0.5f});
    n->setSize(0, volume.size().y);
    auto* img = n->add<eng::Image>();
    img->setSprite(MGHeadder::gauge_green);
    img->slice[0] = img->slice[2] = 18;
    n->setColor({1, 1, 1, 0.55f});
    return n;
}

// Shows the change on the gauge without touching the stored motivation. Widths are shares of the
// frame: with a frame of 200 and a maximum of 100, a cost of -20 is 40 wide. If the volume was 120
// wide, it shrinks to 80 and the red bar covers the stretch from 80 to 120.
void BattleManager::SetBattleCost() {
    int cost = ZDatabase::ReadEnc(prefkey::Strategy_Cost_Battle);
    eng::Node* cv = costVolume();
    cv->setActive(true);
    // The test on maxHp also keeps the divisions below from dividing by zero.
    if (cost == 0 || maxHp <= 0) return;
    eng::Node& frame = eng::requireChild(*HPGauge, "Frame");
    eng::Node& volume = eng::requireChild(*HPGauge, "Volume");
    float frameWidth = frame.size().x;
    if (cost < 0) {
        if (auto* img = cv->get<eng::Image>()) img->setSprite("Headder/motivation_gage_red");
        cv->setColor({1, 1, 1, 1});
        float width = frameWidth * (static_cast<float>(-cost) / static_cast<float>(maxHp));
        cv->setSize(width, cv->size().y);
        cv->setLocalPosition(baseWidth - width, cv->localPosition().y, cv->localPosition().z);
        volume.setSize(baseWidth - width, volume.size().y);
    } else {
        // When the gain reaches the maximum the separate bar is hidden and the volume alone shows
        // the result. With a frame of 200, a maximum of 100, motivation 80 drawn 160 wide and a
        // gain of 30, the bar would be 60 wide; it is hidden and the volume stops at 200 instead
        // of 220.
        if (cost + hp >= maxHp) cv->setActive(false);
        float width = frameWidth * (static_cast<float>(cost) / static_cast<float>(maxHp));
        cv->setSize(width, cv->size().y);
        // Starting 5 units before the end of the volume makes the two bars overlap, so no gap
        // shows at the join; an empty gauge has nothing to overlap and starts at 0.
        cv->setLocalPosition(baseWidth <= 0 ? 0 : baseWidth - 5, cv->localPosition().y,
                             cv->localPosition().z);
        // Motivation never passes its ceiling: a gain that reaches it fills the frame, no further.
        volume.setSize(std::min(baseWidth + width, std::max(baseWidth, frameWidth)), volume.size().y);
    }
}

// ============================================================================================
// Phases
// ============================================================================================

void BattleManager::allParty(int s) {
    for (BattleCharacter* c : character)
        c->state = static_cast<BattleCharacter::State>(s);
}

// Prepares a walk but leaves state and timeleft to the caller: update sets both after the Win
// phase.
void BattleManager::SetDefault() {
    // Every walking phase but the first collects the last shower. A resumed boss sortie starts
    // with the fight, so the walk after its boss falls is its first: that shower counts too.
    if (isFirst || coinManager->node().childCount() > 0) coinManager->RemoveCoin();
    // From here on the flag means that a walk has already begun, so the next call collects the
    // coins even when the field has none.
    isFirst = true;
    backGround->isStop = false;
    flash->setActive(false);
    logMaster->state = BattleLogManager::Default;
    logMaster->nextId = 0;
    enemy->setAnimatorOn(false);
    enemy->node().setActive(false);
    allParty(BattleCharacter::Walk);
    // Walking lasts 10 to 39 s; a roll of 10 or less meets no one this time.
    encountTime = -10 - game().random().range(0, 30);
    // The roll is 0 to 99 and update asks for at least 11, so 89 rolls out of 100 bring an enemy.
    // The quick first encounter sets 100, which passes that test for certain.
    encountBtTime = game().random().range(0, 100);
    if (quickFirstEncounter_) {
        quickFirstEncounter_ = false;
        encountTime = kFirstSortieEncounter;
        encountBtTime = 100;
    }
}

// Readies the enemy and switches to Encounter; update then moves it until it reaches kEnemyStopX.
// The colour is set back to opaque white because the same node serves each enemy in turn,
// including after a defeat animation.
void BattleManager::SetEncounter(int enemyId) {
    state = Encounter;
    enemy->ResetEnemy(enemyId);
    eng::Node& e = enemy->node();
    e.setActive(true);
    e.setColor({1, 1, 1, 1});
    eng::Vec3 p = e.localPosition();
    // Only a boss that has been met before, in this run or in a resumed sortie, starts at the
    // stopping point. It then passes the position test in the next update and the fight begins
    // without a walk.
    p.x = isBossMode && bossEncount ? kEnemyStopX : kEnemyEnterX;
    e.setLocalPosition(p);
    bossEncount = true;
}

// Starts the fight itself; update sets state to Battle right after this returns. A boss keeps the
// points given to it during set-up, while an ordinary enemy gets its points here.
void BattleManager::SetBattle() {
    if (isBossMode) {
        shell::playMusic(game(), "boss_1", true);
        log("♦" + bossName() + "があらわれた！");
        enemy->showSmallBar(false);
        bossHPGauge->setActive(true);
    } else {
        // The upper bound is left out, so an ordinary enemy has 1 to 7 points. hpMax takes the
        // same number, which makes its bar start full.
        enemy->hp = game().random().range(1, 8);
        enemy->hpMax = enemy->hp;
        log("♦てきがあらわれた！");
        enemy->showSmallBar(true);
        bossHPGauge->setActive(false);
    }
    coinManager->RefreshCoin();
    backGround->isStop = true;
    // Once the sortie's end is being played out the log stays silent.
    if (isFirstEnd) {
        logMaster->state = BattleLogManager::Battle;
        logMaster->nextId = 0;
    }
    allParty(BattleCharacter::Stand);
}

// Runs once per defeat, since update leaves Battle straight afterwards. isWin is set by a won boss
// judgment: then the sortie goes to its ending, otherwise the party cheers and the coins are
// thrown after a second.
void BattleManager::SetWin() {
    logMaster->state = BattleLogManager::None;
    enemy->setAnimatorOn(true);
    if (isBossMode) {
        log("♦" + bossName() + "のクズ化に成功した！");
        enemy->playState("BossEnemyDelete");
    } else {
        log("♦てきをたおした！");
        enemy->playState("EnemyDelete");
    }
    shell::playEffect(game(), "s_17");
    if (isWin)
        WinEnd(2);
    else
        DelayMethod(1, false);
}

void BattleManager::SetRest() {
    backGround->isStop = true;
}

void BattleManager::DelayMethod(float delay, bool isFever) {
    after(delay, [this, isFever] {
        allParty(BattleCharacter::Win);
        coinManager->SplashCoin(isFever);
    });
}

// The result scene is asked for about 3 seconds after the call made with a delay of 2: 2 seconds
// to the banner and 1 more inside FinishEnd.
void BattleManager::WinEnd(float delay) {
    after(delay, [this] {
        playBanner(BattleEndAnimation);
        FinishEnd(1);
    });
}

// ============================================================================================
// Phase machine
// ============================================================================================

void BattleManager::update(float dt) {
    // The header redraws its gauge when it starts, which may come after this set-up.
    if (previewPending_) {
        previewPending_ = false;
        // Once Finish has hidden the preview bar, a late redraw would bring it back.
        if (isFirstEnd) SetBattleCost();
    }
    switch (state) {
    case Default:
        if (isBossMode) break;
        timeleft -= dt;
        // timeleft runs down from 0 and encountTime is negative: a roll of 5 gives -15, so the
        // check comes after 15 seconds of walking.
        if (timeleft <= static_cast<float>(encountTime)) {
            if (encountBtTime >= 11 && !enemyMasterList.empty()) {
                int i = game().random().range(0, static_cast<int>(enemyMasterList.size()));
                SetEncounter(enemyMasterList[static_cast<size_t>(i)].id);
            }
            timeleft = 0;
        }
        break;
    case Encounter:
        BattleBackGround::SetMove(enemy->node(), 3);
        timeleft -= dt;
        if (enemy->node().localPosition().x <= kEnemyStopX) {
            SetBattle();
            state = Battle;
            timeleft = 0;
        }
        break;
    case Battle:
        if (enemy->hp <= 0) {
            SetWin();
            state = Win;
            timeleft = 0;
        }
        break;
    case Win:
        // The phase lasts 10 seconds: the cheer starts about 1 second in through DelayMethod, the
        // flash follows just after 1 second, the party stands again from 4, and at 10 the walk
        // resumes. The test on the flash node keeps the animation from restarting each frame, as
        // the node stays active until SetDefault hides it.
        timeleft -= dt;
        if (timeleft < -1 && !flash->activeSelf()) playFlash("FlashAnimation");
        if (timeleft <= -4) allParty(BattleCharacter::Stand);
        if (timeleft <= -10) {
            SetDefault();
            state = Default;
            timeleft = 0;
        }
        break;
    case Rest:
        break;
    }
    // Read in every phase, a rest included, and consumed so that the same press is not answered
    // twice.
    if (game().input().backPressed()) {
        game().input().consumeBack();
        KillButton();
    }
}

// ============================================================================================
// Attack choreography
// ============================================================================================

void BattleManager::StartAttackAnimation(int chara, bool critical) {
    // A critical deals no damage here; that waits for onStrikeEnd, which calls FinishCritical. A
    // plain attack shows its effect and hits the enemy 0.3 seconds later.
    if (critical) {
        criticalEffect->StartAttack(0.3f, isWin);
        return;
    }
    shell::playEffect(game(), "s_6");
    attackEffect->node().setActive(true);
    attackEffect->StartAnimation(0.3f);
    FinishAttackEffect(0.3f, chara);
}

void BattleManager::FinishAttackEffect(float delay, int chara) {
    after(delay, [this, chara] {
        if (chara < 0 || chara > 2) return;
        character[static_cast<size_t>(chara)]->TapCharacter(chara, 0.5f);
        enemy->StartDamage(0);
    });
}

// Takes a character id from 2 to 4, not a party index; other ids are ignored. The later steps use
// the index, which is the id less 2, so id 3 is character[1].
void BattleManager::StartCriticalAnimation(int chara) {
    if (chara < 2 || chara > 4) return;
    criticalEffect->node().setActive(true);
    criticalEffect->StartAnimation(0.3f, chara);
}

void BattleManager::SpeedFlashAnimation(int chara) {
    playFlash("SpeedFlashAnimation");
    FinishSpeedFlash(0.3f, chara - 2);
}

void BattleManager::FinishSpeedFlash(float delay, int index) {
    after(delay, [this, index] {
        // Hidden even when the index is out of range, because a flash node left active would keep
        // the Win phase from playing its own flash.
        flash->setActive(false);
        if (index < 0 || index > 2) return;
        character[static_cast<size_t>(index)]->AttachCharacter(index, true);
    });
}

// Takes the party index from 0 to 2. The value given to StartDamage tells the hits apart: 0 for a
// plain attack, 1 for a critical, 2 for the blow after a won judgment.
void BattleManager::FinishCritical(int index) {
    if (index < 0 || index > 2) return;
    character[static_cast<size_t>(index)]->TapCharacter(index, 0.5f);
    enemy->StartDamage(isWin ? 2 : 1);
}

void BattleManager::StartAttackEnemyAnimation() {
    enemy->StartAttack();
    // The party reacts 1.5 seconds after the enemy's attack begins, all three members together.
    DamageCharacter(1.5f);
}

void BattleManager::DamageCharacter(float delay) {
    after(delay, [this] {
        shell::playEffect(game(), "s_11");
        for (int i = 0; i < 3; ++i)
            character[static_cast<size_t>(i)]->DamageCharacter(i);
    });
}

// Second half of a lost judgment: LoseBoss starts the enemy's jump, and its landing calls this.
// The party falls when the 2-second shake has ended, and onFallen then leads to AllDeadFinish.
void BattleManager::StartCriticalEnemyAttack() {
    shell::playEffect(game(), "s_12");
    PunchView({100, 20, 0}, 2.0f, 20, eng::Ease::InOutElastic, [this] {
        shell::playEffect(game(), "s_11");
        for (int i = 0; i < 3; ++i)
            character[static_cast<size_t>(i)]->DethCharacter(i);
    });
}

void BattleManager::AllDeadFinish() {
    // All three members share this callback, so the flag lets the first fall start the ending and
    // drops the others. The result scene follows after 3 seconds, 2 to the banner and 1 more in
    // FinishLoseEnd.
    if (!isFirstDeadEnd) return;
    isFirstDeadEnd = false;
    log("♦パーティは全滅した...");
    after(2.0f, [this] {
        playBanner(BattleEndAnimation);
        FinishLoseEnd(1);
    });
}

void BattleManager::FinishLoseEnd(float delay) {
    after(delay, [this] { loadScene(MGSceneManager::ResultScene); });
}

void BattleManager::SetWinBoss() {
    log("♦" + bossName() + "のクズ化に成功した！");
    logMaster->state = BattleLogManager::None;
    enemy->setAnimatorOn(true);
    enemy->playState("EnemyDelete");
    SetWinBossDelay(1, false);
}

void BattleManager::SetWinBossDelay(float delay, bool) {
    after(delay, [this] {
        shell::playEffect(game(), "s_17");
        allParty(BattleCharacter::Win);
        playBanner(BattleEndAnimation);
        FinishEnd(1);
    });
}

void BattleManager::PunchView(eng::Vec3 punch, float duration, int vibrato, eng::Ease ease,
                              std::function<void()> done) {
    if (!viewRestKnown_) {
        viewRest_ = node().localPosition();
        viewRestKnown_ = true;
    }
    eng::Node* view = &node();
    // The stored rest position is used, not the current one: a shake begun during another would
    // otherwise take a displaced point as its rest and leave the view there.
    eng::Vec3 rest = viewRest_;
    auto t = eng::tween::valueTo(node(), 0, 1, duration, [view, rest, punch, vibrato](float p) {
        float wave = std::sin(p * static_cast<float>(std::max(1, vibrato)) * kPunchPi);
        view->setLocalPosition(rest + punch * ((1 - p) * wave));
    });
    t->setEase(ease);
    t->onComplete([view, rest, done = std::move(done)] {
        view->setLocalPosition(rest);
        if (done) done();
    });
}

// ============================================================================================
// Coins
// ============================================================================================

void BattleManager::GetCoin(int money) {
    // Coins still on the field when the sortie has ended are not banked.
    if (!isFirstEnd) return;
    // The purse and the sortie's tally: one commit.
    SaveAction bank;
    // The stage's rate applies to the purse but not to the tally: 5 coins at a rate of 3 add 15 to
    // the purse and 5 to Battle_GetCoin.
    headder->addCoin(money * coinRate);
    int tally = ZDatabase::ReadEnc(prefkey::Battle_GetCoin) + money;
    ZDatabase::WriteEnc(prefkey::Battle_GetCoin, tally);
    bank.commit();
}

// ============================================================================================
// End of the sortie and the boss judgment
// ============================================================================================

void BattleManager::Finish() {
    // Clearing the flag makes the end happen once, and it also stops coin banking, keeps SetBattle
    // from waking the fight log and cancels a pending preview redraw.
    if (!isFirstEnd) return;
    isFirstEnd = false;
    costVolume()->setActive(false);
    coinManager->node().setActive(false);
    ZDatabase::WriteEnc(prefkey::Battle_FinishTime, 0);
    if (isRest == 1) {
        log("♦休憩終了！");
        loadScene(MGSceneManager::RestScene);
        return;
    }
    if (isBossMode) {
        // A stored value above zero sends the boss sortie to a judgment, which brings its own
        // ending; otherwise it closes with the banner like an ordinary one.
        if (ZDatabase::ReadEnc(prefkey::BossHP_Finish) > 0) {
            logMaster->state = BattleLogManager::None;
            // A judgment is made once: reopened after a lost one (the game was killed before its
            // result), the loss plays again without a new roll.
            if (lostBefore_)
                LoseBoss();
            else
                JudgmentBoss();
            return;
        }
        ZDatabase::WriteEnc(prefkey::BossHP_Finish, 0);
    }
    playBanner(BattleEndAnimation);
    FinishEnd(1);
}

void BattleManager::FinishEnd(float delay) {
    shell::playEffect(game(), "s_15");
    after(delay, [this] {
        log("♦侵略終了！");
        log("♦今回の侵略結果は...");
        loadScene(MGSceneManager::ResultScene);
    });
}

std::string BattleManager::judgmentLine(int index, const std::string& name) {
    switch (index) {
    case 0:
        return "♦" + name + "はミルテに従えるクズとして世界征服に協力することを誓った！";
    case 1:
        return "♦約束された勝利の拳がうなりを上げた！エクスカリバー！！！";
    default:
        return "♦ネココは" + name + "をネットで炎上させて社会的に生きられなくした！！";
    }
}

// Wins when the roll does not exceed the rate: a rate of 70 wins on 70 and loses on 71. The
// winning index picks both the log line and the member who strikes, whose character id is the
// index plus 2.
void BattleManager::JudgmentBoss() {
    float rate = ZDatabase::ReadEnc(prefkey::Battle_Power);
    eng::Random roller = eng::Random::fromTickCount(game().clock());
    int roll = roller.next(100);
    if (rate >= static_cast<float>(roll) || isWin) {
        // Set before the critical starts, because the steps that follow read it: the strike
        // itself, the damage value in FinishCritical and the choice of ending in SetWin.
        isWin = true;
        ZDatabase::WriteEnc(prefkey::BossHP_Resume, 0);
        int index = game().random().range(0, 3);
        log(judgmentLine(index, bossName()));
        StartCriticalAnimation(index + 2);
        return;
    }
    LoseBoss();
}

void BattleManager::LoseBoss() {
    // Written before the animation starts, so a game closed during it finds the loss recorded;
    // start then sets lostBefore_ and Finish repeats the loss without rolling.
    ZDatabase::WriteEnc(prefkey::Battle_BossJudged, 1);
    ZDatabase::WriteEnc(prefkey::BossHP_Resume, 27);
    log("♦おや...てきのようすが...！");
    enemy->StartCriticalAttack();
}

// ============================================================================================
// Taps and the quit question
// ============================================================================================

void BattleManager::TapCharacter(int chara) {
    // During a fight and the win that follows, the party's moves belong to the attack chains and
    // the cheer, so taps do nothing. The value 100 comes from the field's tap area and becomes a
    // random member from 0 to 2.
    if (state == Battle || state == Win) return;
    shell::playEffect(game(), "s_16");
    if (chara == 100) chara = game().random().range(0, 3);
    if (chara < 0 || chara > 2) return;
    if (isRest == 1)
        flower->Flower(chara);
    else
        character[static_cast<size_t>(chara)]->TapCharacter(chara, 1);
}

void BattleManager::KillButton() {
    if (!dialog) return;
    quitquestion::ask(*dialog, [this](int button) { ConfirmKill(button); });
}

void BattleManager::ConfirmKill(int button) {
    // dialog needs no test here, since KillButton returns early without one and is what passes
    // this callback on.
    quitquestion::answer(*dialog, game(), button);
}

void BattleManager::ShowNotificationIOS(int button) {
    if (button == MGDialogView::DIALOGBUTTONTYPE::SINGLE) {
        shell::playEffect(game(), "s_1");
        ZDatabase::WriteEnc(prefkey::isNotification, 1);
    }
    if (dialog) dialog->Hide();
}

// ============================================================================================
// Small helpers
// ============================================================================================

void BattleManager::playBanner(eng::Node* banner) {
    if (!banner) return;
    banner->setActive(true);
    // A banner without an animator or a Play state is still shown, just without movement.
    if (auto* an = banner->get<eng::Animator>(); an && an->has("Play")) an->play("Play");
}

void BattleManager::playFlash(const char* stateName) {
    flash->setActive(true);
    if (flashAnimator_ && flashAnimator_->has(stateName)) flashAnimator_->play(stateName);
}

void BattleManager::loadScene(const char* scene) {
    // Several delayed endings can overlap, for instance the timer running out while another ending
    // is already waiting; the first request wins and later ones are dropped.
    if (sceneRequested_) return;
    sceneRequested_ = true;
    game().scenes().load(scene);
}

void BattleManager::log(const std::string& line) {
    logMaster->addText(line);
}

std::string BattleManager::bossName() const {
    // The fallback is the general word for an enemy, so the log lines still read properly when the
    // stage has no boss row.
    return bossMaster ? bossMaster->name : "てき";
}
