/*
 * Runs the battle scene: it starts or restores a sortie from the stored values, plays its phases
 * and leads its endings to the next scene. start() chooses between a rest, a boss and an ordinary
 * walk; after that update() moves `state` through walking, encounter, fight and victory. The
 * scene's parts do the animating and report back through callbacks wired in findParts, so many
 * steps continue only when such a report or a delayed call arrives. isFirstEnd, isWin and
 * sceneRequested_ connect these paths: they mark that the end has begun, that the boss judgment
 * was won and that a scene change was asked for.
 */
#include "battle/BattleScreen.h"

#include "battle/AttackEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCommon.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLog.h"
#include "battle/BattleScenery.h"
#include "battle/CoinField.h"
#include "battle/CriticalCutIn.h"
#include "battle/FlickGesture.h"
#include "battle/FlowerShower.h"
#include "battle/SortieTimer.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/AppStartup.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/HeaderBar.h"
#include "shell/MusicPlayer.h"
#include "shell/QuitQuestion.h"
#include "shell/SceneRouter.h"
#include "shell/TabBar.h"
#include "social/BattleShareButton.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

// Paths of the scene's parts, from the scene root.
namespace {
constexpr const char* kHPGauge = "Canvas/Headder/HP/Gauge";
constexpr const char* kCriticalEffect = "Canvas/CriticalEffect";
// From the battle view (this component's node).
constexpr const char* kBossHP = "HUD/BossHP";
constexpr const char* kBackground = "BackGround";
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

void BattleScreen::awake() {
    findParts();
}

// Collects the parts and wires their callbacks before start() uses them. Parts fetched with
// require or need have to exist in the scene; those fetched with find, such as the tap area, the
// rest banner and the tweet button, may be missing, and the code using them tests for null.
void BattleScreen::findParts() {
    headerBar = HeaderBar::of(node());
    tabBar = TabBar::of(node());
    dialog = DialogView::of(node());
    // start() and getCoin use the header without a test, so a scene that lacks it stops here.
    if (!headerBar) throw std::runtime_error("BattleManager: the scene has no Canvas/Headder");
    hpGauge = &eng::requireInScene(node(), kHPGauge);
    bossHPGauge = &require(kBossHP);
    scenery = &eng::need<BattleScenery>(require(kBackground), "BattleBackGround");
    coinManager = &eng::need<CoinField>(require(kCoinManager), "BattleCoinManager");
    battleStage = &require(kBattleStage);
    restStage = &require(kRestStage);
    for (int i = 0; i < 3; ++i)
        character[static_cast<size_t>(i)] = &eng::need<BattleCharacter>(
            require(std::string(kBattleStage) + "/Chara" + std::to_string(i)), "BattleCharacter");
    enemy = &eng::need<BattleEnemy>(require(kEnemy), "BattleEnemy");
    flash = &require(kFlash);
    flashAnimator_ = flash->get<eng::Animator>();
    flower = &eng::need<FlowerShower>(require(kFlower), "FlowerShower");
    attackEffect = &eng::need<AttackEffect>(require(kAttackEffect), "AttackEffect");
    criticalEffect =
        &eng::need<CriticalCutIn>(eng::requireInScene(node(), kCriticalEffect), "CriticalEffectAnimation");
    logMaster = &eng::need<BattleLog>(require(kLog), "BattleLogManager");
    battleStartAnimation = &require(kStartBanner);
    battleEndAnimation = &require(kEndBanner);
    warningAnimation = &require(kWarning);
    restBanner_ = find(kRestBanner);
    battleRate = &require(kRate);
    Timer = require(kTimerLabel).get<eng::Text>();
    if (eng::Node* t = find(kTimer)) timer = t->get<SortieTimer>();
    if (eng::Node* tweet = find(kTweetButton)) battleTweetButton = tweet->get<BattleShareButton>();

    // The parts report back to this manager.
    enemy->onCriticalJumpLanded = [this] { startCriticalEnemyAttack(); };
    enemy->onBossDefeated = [this] { setWinBoss(); };
    for (BattleCharacter* c : character) {
        c->onAttackLanded = [this](int chara, bool critical) { startAttackAnimation(chara, critical); };
        c->onFallen = [this] { allDeadFinish(); };
    }
    coinManager->onBanked = [this](int money) { getCoin(money); };
    // The cut-in's end reports a character id from 2 to 4, the strike's end a party index from 0
    // to 2. speedFlashAnimation converts the id; finishCritical takes the index as it comes.
    criticalEffect->onCutInEnd = [this](int chara) { speedFlashAnimation(chara); };
    criticalEffect->shakeView = [this](eng::Vec3 punch, float duration, std::function<void()> done) {
        punchView(punch, duration, 20, eng::Ease::InOutFlash, std::move(done));
    };
    criticalEffect->onStrikeEnd = [this](int chara) { finishCritical(chara); };
    logMaster->onCritical = [this](int characterId) { startCriticalAnimation(characterId); };
    logMaster->onEnemyAttack = [this] { startAttackEnemyAnimation(); };
    if (timer) timer->onEnd = [this] { finish(); };

    // Taps on the party, on the field (anyone) and on the resting party.
    for (int i = 0; i < 3; ++i) {
        if (auto* b = character[static_cast<size_t>(i)]->node().get<eng::Button>())
            b->addListener([this, i] { tapCharacter(i); });
        if (eng::Node* r = restStage->find("Rest" + std::to_string(i)))
            if (auto* b = r->get<eng::Button>()) b->addListener([this, i] { tapCharacter(i); });
    }
    // 100 lies outside the party's 0 to 2 and stands for anyone; tapCharacter replaces it with a
    // random index.
    if (eng::Node* area = find(kTapArea))
        if (auto* b = area->get<eng::Button>()) b->addListener([this] { tapCharacter(100); });
}

void BattleScreen::start() {
    eng::Game& g = game();
    // Taken before any shake can move the parts, so that punchView has their true places to return
    // to.
    noteViewRest();

    // A resumed boss sortie whose judgment was already lost (the game was closed before the
    // result): the loss plays again without a new roll. A new sortie forgets an old judgment.
    bool resumed = StoredValues::of(game()).readEnc(prefkey::SceneState) == 4;
    lostBefore_ = resumed && StoredValues::of(game()).readEnc(prefkey::Battle_BossJudged) == 1;
    if (!resumed && StoredValues::of(game()).readEnc(prefkey::Battle_BossJudged) != 0)
        StoredValues::of(game()).writeEnc(prefkey::Battle_BossJudged, 0);

    // 1. The header and the motivation as they stand.
    (void)StoredValues::of(game()).readEnc(prefkey::isNotification);
    headerBar->bindParts();
    hp = StoredValues::of(game()).readEnc(prefkey::User_HP);
    maxHp = StoredValues::of(game()).readEnc(prefkey::User_MaxHP);
    // Measured before setBattleCost narrows the bar. Every preview is worked out from this kept
    // width, so the second call, in the first update, does not take the cost off twice.
    baseWidth = eng::requireChild(*hpGauge, "Volume").size().x;

    // 2.-3. The stage, its scenery, and the preview of this sortie's motivation change.
    loadMaster();
    setBattleCost();
    previewPending_ = true;

    // 4. Enemies the player's rank allows.
    int rank = StoredValues::of(game()).readEnc(prefkey::User_Rank_Battle);
    // At rank 3 an enemy of rank 3 stays in and one of rank 4 is left out. The list may end up
    // empty; the walk then meets no one.
    enemyMasterList.clear();
    for (const EnemyMaster& e : SharedTables::of(game()).getEnemyMaster())
        if (e.rank <= rank) enemyMasterList.push_back(e);

    // 5. The success rate stays hidden in the first two tutorial sorties.
    int tutorial = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
    if (tutorial <= 2) battleRate->setActive(false);
    // The very first sortie lasts 30 s: its first enemy comes early and surely, so that the new
    // player sees a fight, the log and the coins instead of a long walk.
    quickFirstEncounter_ = tutorial <= 1;

    // 6. A boss stage has a boss whose id is the stage id.
    bossMaster.reset();
    // If two rows share the id, the later one wins. Without a match bossMaster stays empty and the
    // stage is played as an ordinary one.
    for (const EnemyMaster& b : SharedTables::of(game()).getBossMaster())
        if (b.id == stage_id) bossMaster = b;
    if (bossMaster) {
        isBossMode = true;
        enemy->isBoss = true;
        enemy->hpMax = tutorial == 2 ? 10 : 27;
    }
    // The developer's gesture that fells a boss at once (flick up on it).
    if (auto* f = enemy->node().get<FlickGesture>())
        f->setEnabled(isBossMode && AppStartup::developerMode(g));

    // 7.-8. Resume, or start afresh; the sortie is running from now on.
    setUpResumeOrNew(tutorial);
    // Has to follow setUpResumeOrNew, which reads this key to tell a running sortie from a new
    // one; written earlier, each new sortie would look like a resumed one.
    StoredValues::of(game()).writeEnc(prefkey::SceneState_Run, 4);
    if (tabBar) tabBar->refreshTab();

    // 9. A rest shows the resting party and nothing else happens.
    if (StoredValues::of(game()).readEnc(prefkey::isRest) == 1) {
        setUpRest();
        return;
    }

    // 10. The battle party walks on, or meets the boss at once.
    battleStage->setActive(true);
    restStage->setActive(false);
    // The boss skips the walking phase, so the encounter is set at once. After a resume
    // bossEncountered is already true and the boss is placed at its stopping point; the first
    // update then opens the fight.
    if (isBossMode) {
        setEncounter(stage_id);
        showRate();
        StoredValues::of(game()).writeEnc(prefkey::Battle_BGM, 100);
    } else {
        setDefault();
        showRate();
        StoredValues::of(game()).writeEnc(prefkey::Battle_BGM, stageMaster.bgm);
    }
}

void BattleScreen::setUpResumeOrNew(int tutorial) {
    std::string stageMusic = "battle_" + std::to_string(stageMaster.bgm);
    if (StoredValues::of(game()).readEnc(prefkey::SceneState_Run) == 4) {
        // A sortie that was already running: the boss stands where it was left.
        if (isBossMode) {
            bossEncountered = true;
            // The stored hit points replace the full ones before the gauge is redrawn. No music
            // starts here for a boss, because setBattle plays it when the fight opens.
            enemy->hp = StoredValues::of(game()).readEnc(prefkey::BossHP_Resume);
            enemy->setAnimatorOn(false);
            enemy->setHPGauge();
        } else {
            shell::playMusic(game(), stageMusic, true);
        }
        battleStartAnimation->setActive(false);
        return;
    }
    // A new rest gets its music, banner and log line from setUpRest instead.
    if (StoredValues::of(game()).readEnc(prefkey::isRest) == 1) return;
    if (isBossMode) {
        // The full hit points are stored straight away, so that a sortie closed before the first
        // blow has a value to resume from.
        enemy->hp = tutorial == 2 ? 10 : 27;
        StoredValues::of(game()).writeEnc(prefkey::BossHP_Resume, enemy->hp);
        battleStartAnimation->setActive(false);
        playBanner(warningAnimation);
        // Here this only clears the field: in boss mode the walking countdown it rolls is not
        // used, and start() calls setEncounter soon after.
        setDefault();
        // The old music stops for the warning; the boss's own begins in setBattle, once the boss
        // has walked in.
        if (auto* bgm = MusicPlayer::Instance(game())) bgm->stopBGM();
        shell::playEffect(game(), "s_13");
    } else {
        shell::playMusic(game(), stageMusic, true);
        playBanner(battleStartAnimation);
        log("♦侵略を開始した！");
    }
}

void BattleScreen::setUpRest() {
    shell::playMusic(game(), "b_12", true);
    StoredValues::of(game()).writeEnc(prefkey::Battle_BGM, 12);
    // This member steers the later paths: taps scatter flowers instead of moving a fighter, and
    // finish() leads to the rest scene. With `state` at Rest the phase machine stands still until
    // the countdown ends.
    isRest = 1;
    battleStage->setActive(false);
    restStage->setActive(true);
    if (Timer) Timer->setText("休憩完了まで残り");
    logMaster->state = BattleLog::Rest;
    logMaster->nextId = 0;
    state = Rest;
    battleRate->setActive(false);
    scenery->isStop = true;
    if (restBanner_) playBanner(restBanner_);
    // The resting party breathes slowly, each at its own pace.
    for (int i = 0; i < 3; ++i)
        if (eng::Node* r = restStage->find("Rest" + std::to_string(i))) {
            eng::Vec3 s = r->localScale();
            // One breath lasts 1.1, 1.3 or 1.5 s each way, so the three drift out of step. A loop
            // count of -1 repeats without end, and Yoyo brings each back to its own scale s.
            eng::tween::scaleTo(*r, {s.x * 1.03f, s.y * 0.96f, 1}, 1.1f + 0.2f * static_cast<float>(i))
                ->setEase(eng::Ease::InOutSine)
                .setLoops(-1, eng::LoopType::Yoyo);
        }
    log("♦休憩をはじめた！");
}

void BattleScreen::loadMaster() {
    stage_id = StoredValues::of(game()).readEnc(prefkey::User_ActiveStage);
    // Stages are split over several tables by whole ten thousands: stage 20013 gives 20013 / 10000
    // = 2 and so the table path ending in stage_master_2.
    std::string path = stageMasterPath + std::to_string(stage_id / 10000);
    stageMasterList.clear();
    try {
        StageTable base;
        base.loadMaster(game(), path);
        stageMasterList = base.all();
    } catch (const std::exception& e) {
        game().log().error("BattleManager: " + std::string(e.what()));
    }
    bool found = false;
    // The search runs to the end of the list, so the last row with this id counts.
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
    // From here on stageMaster holds either the found row or the plain one, so the parts below are
    // filled the same way in both cases.
    if (battleTweetButton) battleTweetButton->setStage(stageMaster);
    if (timer) timer->stageTitle = stageMaster.title;
    coinRate = stageMaster.battleCoinRate;
    scenery->changeScenery(stageMaster.bg);
}

void BattleScreen::showRate() {
    // Only the text is filled in, to one decimal: 63.47 reads 63.5%. The panel that start() hid
    // for the early tutorial stays hidden.
    float power = StoredValues::of(game()).readEnc(prefkey::Battle_Power);
    if (eng::Node* t = battleRate->find("Text"))
        if (auto* text = t->get<eng::Text>())
            text->setText(fmt::format("侵略成功率:<color=#ffd700>{:.1f}%</color>", power));
}

// ============================================================================================
// Motivation preview: the part of the gauge this sortie spends (red) or a rest gives back.
// ============================================================================================

eng::Node* BattleScreen::costVolume() {
    // Reusing the bar keeps one preview however often setBattleCost and finish() ask for it.
    if (eng::Node* n = hpGauge->find("CostVolume")) return n;
    // The shared header has no preview bar; the battle screen lays one over the volume.
    eng::Node* n = hpGauge->createChild("CostVolume");
    eng::Node& volume = eng::requireChild(*hpGauge, "Volume");
    n->setSiblingIndex(volume.siblingIndex() + 1);
    n->setAnchor({0, 0.5f});
    // With the pivot on the left edge, local x is the band's left end and a wider band grows to
    // the right. setBattleCost places it on that assumption.
    n->setPivot({0, 0.5f});
    n->setSize(0, volume.size().y);
    auto* img = n->add<eng::Image>();
    img->setSprite(kGainSprite);
    img->slice[0] = img->slice[2] = 18;
    return n;
}

// Shows what the sortie will do to the gauge without changing the stored motivation. A negative
// cost is spent and a positive one gained; zero has nothing to draw, and a maximum of zero would
// divide by zero.
void BattleScreen::setBattleCost() {
    int cost = StoredValues::of(game()).readEnc(prefkey::Strategy_Cost_Battle);
    eng::Node* cv = costVolume();
    cv->setActive(true);
    if (cost == 0 || maxHp <= 0) return;
    eng::Node& frame = eng::requireChild(*hpGauge, "Frame");
    eng::Node& volume = eng::requireChild(*hpGauge, "Volume");
    float frameWidth = frame.size().x;
    if (cost < 0) {
        if (auto* img = cv->get<eng::Image>()) img->setSprite("Headder/motivation_gage_red");
        cv->setColor({1, 1, 1, 1});
        // The frame's width stands for maxHp. With a frame of 400, maxHp 100, a bar of 250 and
        // cost -30, the band is 120 wide and lies from 130 to 250, while the bar itself shrinks to
        // 130. Together they still cover the old length.
        float width = frameWidth * (static_cast<float>(-cost) / static_cast<float>(maxHp));
        cv->setSize(width, cv->size().y);
        cv->setLocalPosition(baseWidth - width, cv->localPosition().y, cv->localPosition().z);
        volume.setSize(baseWidth - width, volume.size().y);
    } else {
        // The bar keeps the motivation there is; the gain is a band of its own after it, up to
        // the ceiling (the frame's end), over the bar's rounded end by a few pixels.
        if (auto* img = cv->get<eng::Image>()) img->setSprite(kGainSprite);
        cv->setColor({1, 1, 1, 1});
        float gain = frameWidth * (static_cast<float>(cost) / static_cast<float>(maxHp));
        // An empty bar has no rounded end to cover, so the band then starts at 0 without the
        // overlap. With a frame of 400, maxHp 100 and cost 30 the gain is 120: a bar of 250 puts
        // the right end at 370, a bar of 350 is cut off at 400 instead of 470.
        float left = baseWidth <= 0 ? 0 : baseWidth - kGainOverlap;
        float right = std::min(baseWidth + gain, frameWidth);
        cv->setSize(std::max(0.0f, right - left), cv->size().y);
        cv->setLocalPosition(left, cv->localPosition().y, cv->localPosition().z);
        // Motivation already at its ceiling has nothing to gain.
        if (baseWidth >= frameWidth) cv->setActive(false);
        volume.setSize(baseWidth, volume.size().y);
    }
}

// ============================================================================================
// Phases
// ============================================================================================

void BattleScreen::allParty(int s) {
    for (BattleCharacter* c : character)
        c->state = static_cast<BattleCharacter::State>(s);
}

// Clears the last fight and rolls for the next encounter. It leaves `state` and timeleft to its
// caller: update() sets both right after the call, and in start() they still have their initial
// values.
void BattleScreen::setDefault() {
    // Every walking phase but the first collects the last shower. A resumed boss sortie starts
    // with the fight, so the walk after its boss falls is its first: that shower counts too.
    if (isFirst || coinManager->node().childCount() > 0) coinManager->removeCoin();
    isFirst = true;
    scenery->isStop = false;
    // The victory phase plays its flash only while this node is inactive, so it has to be off
    // again before the next victory.
    flash->setActive(false);
    logMaster->state = BattleLog::Default;
    logMaster->nextId = 0;
    enemy->setAnimatorOn(false);
    enemy->node().setActive(false);
    allParty(BattleCharacter::Walk);
    // Walking lasts 10 to 39 s; a roll of 10 or less meets no one this time.
    encounterTime = -10 - game().random().range(0, 30);
    // The walk counts below zero: timeleft falls from 0 and the walk is over when it reaches
    // encounterTime, so a draw of 12 gives -22 and a walk of 22 s. This second roll gives 0 to 99,
    // of which update() lets 11 to 99 bring an enemy, 89 in 100.
    encounterRoll = game().random().range(0, 100);
    if (quickFirstEncounter_) {
        quickFirstEncounter_ = false;
        // Three seconds of walking and a roll above the limit of 11 replace what was just drawn.
        // The flag is cleared first, so later walks use the ordinary rolls.
        encounterTime = kFirstSortieEncounter;
        encounterRoll = 100;
    }
}

// Brings the given enemy on and switches to the Encounter phase, in which update() walks it to its
// stopping point. For a boss the id passed in is the stage id.
void BattleScreen::setEncounter(int enemyId) {
    state = Encounter;
    enemy->resetEnemy(enemyId);
    eng::Node& e = enemy->node();
    e.setActive(true);
    e.setColor({1, 1, 1, 1});
    eng::Vec3 p = e.localPosition();
    // A boss met before the game was closed already stands at 396; a new boss and ordinary enemies
    // enter from 900.
    p.x = isBossMode && bossEncountered ? kEnemyStopX : kEnemyEnterX;
    e.setLocalPosition(p);
    // Set only after the place was chosen, otherwise a new boss would appear at its stopping point
    // without walking in.
    bossEncountered = true;
}

// Opens the fight once the enemy has arrived. The caller changes `state` afterwards.
void BattleScreen::setBattle() {
    if (isBossMode) {
        shell::playMusic(game(), "boss_1", true);
        log("♦" + bossName() + "があらわれた！");
        enemy->showSmallBar(false);
        bossHPGauge->setActive(true);
    } else {
        // An ordinary enemy gets 1 to 7 hit points, as the upper bound of range is left out. A
        // boss keeps the points it got in setUpResumeOrNew, so a resumed fight goes on where it
        // stopped.
        enemy->hp = game().random().range(1, 8);
        enemy->hpMax = enemy->hp;
        log("♦てきがあらわれた！");
        enemy->showSmallBar(true);
        bossHPGauge->setActive(false);
    }
    coinManager->refreshCoin();
    scenery->isStop = true;
    // Once the sortie's end is being played out the log stays silent.
    if (isFirstEnd) {
        logMaster->state = BattleLog::Battle;
        logMaster->nextId = 0;
    }
    allParty(BattleCharacter::Stand);
}

void BattleScreen::setWin() {
    // Silences the log's fight before the fall is played, so that it starts no further attack on a
    // beaten enemy.
    logMaster->state = BattleLog::None;
    enemy->setAnimatorOn(true);
    if (isBossMode) {
        log("♦" + bossName() + "のクズ化に成功した！");
        enemy->playState("BossEnemyDelete");
    } else {
        log("♦てきをたおした！");
        enemy->playState("EnemyDelete");
    }
    shell::playEffect(game(), "s_17");
    // After a won judgment the sortie is over, so the end banner follows in 2 s. In an ordinary
    // victory the party cheers and the coins fly after 1 s, and the walk goes on later.
    if (isWin)
        winEnd(2);
    else
        delayMethod(1, false);
}

void BattleScreen::setRest() {
    scenery->isStop = true;
}

void BattleScreen::delayMethod(float delay, bool isFever) {
    after(delay, [this, isFever] {
        allParty(BattleCharacter::Win);
        coinManager->splashCoin(isFever);
    });
}

// The banner comes up after the delay and finishEnd adds one more second: with the 2 s from setWin
// the result scene is asked for 3 s after the enemy falls.
void BattleScreen::winEnd(float delay) {
    after(delay, [this] {
        playBanner(battleEndAnimation);
        finishEnd(1);
    });
}

// ============================================================================================
// Phase machine
// ============================================================================================

void BattleScreen::update(float dt) {
    // The header redraws its gauge when it starts, which may come after this set-up.
    if (previewPending_) {
        previewPending_ = false;
        // If the countdown's end has already been handled, finish() has hidden the preview, and
        // drawing it again would bring it back.
        if (isFirstEnd) setBattleCost();
    }
    switch (state) {
    case Default:
        // A boss stage has no further encounters: once its boss has fallen, the party walks on
        // until the countdown ends.
        if (isBossMode) break;
        timeleft -= dt;
        if (timeleft <= static_cast<float>(encounterTime)) {
            if (encounterRoll >= 11 && !enemyMasterList.empty()) {
                int i = game().random().range(0, static_cast<int>(enemyMasterList.size()));
                setEncounter(enemyMasterList[static_cast<size_t>(i)].id);
            }
            timeleft = 0;
        }
        break;
    case Encounter:
        // The step is 3 per update, whatever dt is. From 900 to 396 are 504 units, so an enemy
        // arrives after 168 updates; a resumed boss starts at 396 and is there on the first one.
        BattleScenery::setMove(enemy->node(), 3);
        timeleft -= dt;
        if (enemy->node().localPosition().x <= kEnemyStopX) {
            setBattle();
            state = Battle;
            timeleft = 0;
        }
        break;
    case Battle:
        // The hit points are polled here, so whatever brings them to 0 leads to the victory.
        // Setting `state` in the same update keeps setWin from running twice for one enemy.
        if (enemy->hp <= 0) {
            setWin();
            state = Win;
            timeleft = 0;
        }
        break;
    case Win:
        // Victory lasts 10 s, counted below zero: the flash comes just after 1 s, the party stops
        // cheering at 4 s, and at 10 s the walk begins again. An active flash node also marks that
        // the flash has been played.
        timeleft -= dt;
        if (timeleft < -1 && !flash->activeSelf()) playFlash("FlashAnimation");
        if (timeleft <= -4) allParty(BattleCharacter::Stand);
        if (timeleft <= -10) {
            setDefault();
            state = Default;
            timeleft = 0;
        }
        break;
    case Rest:
        break;
    }
    if (game().input().backPressed()) {
        // The press is used up here, so that one press asks the quit question once.
        game().input().consumeBack();
        killButton();
    }
}

// ============================================================================================
// Attack choreography
// ============================================================================================

void BattleScreen::startAttackAnimation(int chara, bool critical) {
    // A critical hit goes through the cut-in's own strike, which ends in finishCritical. Only a
    // plain hit uses the shared attack effect and the timed step below.
    if (critical) {
        criticalEffect->startAttack(0.3f, isWin);
        return;
    }
    shell::playEffect(game(), "s_6");
    attackEffect->node().setActive(true);
    attackEffect->startAnimation(0.3f);
    finishAttackEffect(0.3f, chara);
}

void BattleScreen::finishAttackEffect(float delay, int chara) {
    after(delay, [this, chara] {
        // The check protects the array access, and an index outside 0 to 2 does no damage either.
        // startDamage gets 0 for a plain hit, 1 for a critical one and 2 for the blow of a won
        // judgment.
        if (chara < 0 || chara > 2) return;
        character[static_cast<size_t>(chara)]->tapCharacter(chara, 0.5f);
        enemy->startDamage(0);
    });
}

// First step of a critical: the cut-in plays, its end starts the speed flash, and after 0.3 s the
// character moves in. Characters are named here by ids 2 to 4; 3, for example, becomes party index
// 1 in speedFlashAnimation. Other ids are ignored.
void BattleScreen::startCriticalAnimation(int chara) {
    if (chara < 2 || chara > 4) return;
    criticalEffect->node().setActive(true);
    criticalEffect->startAnimation(0.3f, chara);
}

void BattleScreen::speedFlashAnimation(int chara) {
    playFlash("SpeedFlashAnimation");
    finishSpeedFlash(0.3f, chara - 2);
}

void BattleScreen::finishSpeedFlash(float delay, int index) {
    after(delay, [this, index] {
        // Switched off before the range check, so the flash does not stay up for a bad index,
        // which would also keep the victory flash from playing.
        flash->setActive(false);
        if (index < 0 || index > 2) return;
        character[static_cast<size_t>(index)]->attachCharacter(index, true);
    });
}

// Takes a party index, not a character id. After a won judgment this is the blow that fells the
// boss, so isWin must be set before the cut-in starts.
void BattleScreen::finishCritical(int index) {
    if (index < 0 || index > 2) return;
    character[static_cast<size_t>(index)]->tapCharacter(index, 0.5f);
    enemy->startDamage(isWin ? 2 : 1);
}

void BattleScreen::startAttackEnemyAnimation() {
    enemy->startAttack();
    // The party is hurt 1.5 s after the enemy starts its move. All three are hit together, whoever
    // was attacking.
    damageCharacter(1.5f);
}

void BattleScreen::damageCharacter(float delay) {
    after(delay, [this] {
        shell::playEffect(game(), "s_11");
        for (int i = 0; i < 3; ++i)
            character[static_cast<size_t>(i)]->damageCharacter(i);
    });
}

void BattleScreen::startCriticalEnemyAttack() {
    shell::playEffect(game(), "s_12");
    // The view shakes for 2 s and only its completion makes the party faint. The fallen characters
    // report through onFallen to allDeadFinish, which carries the lost sortie on to its result.
    punchView({100, 20, 0}, 2.0f, 20, eng::Ease::InOutElastic, [this] {
        shell::playEffect(game(), "s_11");
        for (int i = 0; i < 3; ++i)
            character[static_cast<size_t>(i)]->faintCharacter(i);
    });
}

void BattleScreen::allDeadFinish() {
    // Each of the three characters reports its fall to this method; only the first report may
    // start the ending.
    if (!isFirstDeadEnd) return;
    isFirstDeadEnd = false;
    log("♦パーティは全滅した...");
    after(2.0f, [this] {
        playBanner(battleEndAnimation);
        finishLoseEnd(1);
    });
}

// With the 2 s waited in allDeadFinish, the result comes 3 s after the first fall. The closing
// lines and sound of finishEnd are left out of a lost sortie.
void BattleScreen::finishLoseEnd(float delay) {
    after(delay, [this] { loadScene(SceneRouter::ResultScene); });
}

// Called by the enemy's onBossDefeated. The cheer and end banner follow after 1 s and the result
// after another, without the coins of setWin.
void BattleScreen::setWinBoss() {
    log("♦" + bossName() + "のクズ化に成功した！");
    logMaster->state = BattleLog::None;
    enemy->setAnimatorOn(true);
    enemy->playState("EnemyDelete");
    setWinBossDelay(1, false);
}

void BattleScreen::setWinBossDelay(float delay, bool) {
    after(delay, [this] {
        shell::playEffect(game(), "s_17");
        allParty(BattleCharacter::Win);
        playBanner(battleEndAnimation);
        finishEnd(1);
    });
}

void BattleScreen::noteViewRest() {
    // Parts missing from the scene are skipped, so a view without one of them still shakes the
    // rest.
    shaken_.clear();
    for (const char* part : kShakenParts)
        if (eng::Node* n = find(part)) shaken_.push_back({n, n->localPosition()});
    viewRestKnown_ = true;
}

void BattleScreen::punchView(eng::Vec3 punch, float duration, int vibrato, eng::Ease ease,
                             std::function<void()> done) {
    // The world shakes (its scenery, floor, field and effects); the log and the counters, which
    // are the screen's own panels, stay where they are.
    if (!viewRestKnown_) noteViewRest();
    // The places come from the stored rest positions, not from where the parts are now. A shake
    // that starts during another one therefore does not take a displaced spot for home.
    auto parts = shaken_;
    auto t = eng::tween::valueTo(node(), 0, 1, duration, [parts, punch, vibrato](float p) {
        // With vibrato 20 the sine makes 20 half-waves, and 1 - p lets them die away. For a punch
        // of 100 the offset is 97.5 at p = 0.025 and 47.5 at p = 0.525. A vibrato of 0 would give
        // no movement, hence the minimum of 1.
        float wave = std::sin(p * static_cast<float>(std::max(1, vibrato)) * kPunchPi);
        for (auto& [n, rest] : parts)
            n->setLocalPosition(rest + punch * ((1 - p) * wave));
    });
    t->setEase(ease);
    // Puts the parts exactly at rest before `done` runs, so a follow-up such as the party's faint
    // starts from a still view.
    t->onComplete([parts, done = std::move(done)] {
        for (auto& [n, rest] : parts)
            n->setLocalPosition(rest);
        if (done) done();
    });
}

// ============================================================================================
// Coins
// ============================================================================================

void BattleScreen::getCoin(int money) {
    // Coins still on the field when the sortie has ended are not banked.
    if (!isFirstEnd) return;
    // The purse and the sortie's tally: one commit.
    SaveAction bank(game());
    // The purse receives the amount times the stage's rate, the tally the bare amount: 5 coins at
    // rate 3 add 15 and 5.
    headerBar->addCoin(money * coinRate);
    int tally = StoredValues::of(game()).readEnc(prefkey::Battle_GetCoin) + money;
    StoredValues::of(game()).writeEnc(prefkey::Battle_GetCoin, tally);
    bank.commit();
}

// ============================================================================================
// End of the sortie and the boss judgment
// ============================================================================================

void BattleScreen::finish() {
    if (!isFirstEnd) return;
    // Set before anything else, so a second report from the timer is ignored. From here on getCoin
    // banks nothing, setBattle no longer starts the log, and the preview is not redrawn.
    isFirstEnd = false;
    costVolume()->setActive(false);
    coinManager->node().setActive(false);
    StoredValues::of(game()).writeEnc(prefkey::Battle_FinishTime, 0);
    if (isRest == 1) {
        log("♦休憩終了！");
        loadScene(SceneRouter::RestScene);
        return;
    }
    if (isBossMode) {
        // With a boss still standing, the closing banner has to wait: the judgment's own animation
        // leads to the end, by the victory or by the party's fall. If the boss has fallen, the
        // sortie closes like an ordinary one.
        if (StoredValues::of(game()).readEnc(prefkey::BossHP_Finish) > 0) {
            // The routine attacks stop, so that they do not mix with the deciding blow.
            logMaster->state = BattleLog::None;
            // A judgment is made once: reopened after a lost one (the game was killed before its
            // result), the loss plays again without a new roll.
            if (lostBefore_)
                loseBoss();
            else
                judgeBoss();
            return;
        }
        StoredValues::of(game()).writeEnc(prefkey::BossHP_Finish, 0);
    }
    playBanner(battleEndAnimation);
    finishEnd(1);
}

void BattleScreen::finishEnd(float delay) {
    // The sound plays at once, together with the banner its callers have just shown; the closing
    // lines and the scene change wait for the delay.
    shell::playEffect(game(), "s_15");
    after(delay, [this] {
        log("♦侵略終了！");
        log("♦今回の侵略結果は...");
        loadScene(SceneRouter::ResultScene);
    });
}

// The index also picks who strikes, because judgeBoss passes index + 2 to startCriticalAnimation.
// The order of the lines therefore has to match the order of the party.
std::string BattleScreen::judgmentLine(int index, const std::string& name) {
    switch (index) {
    case 0:
        return "♦" + name + "はミルテに従えるクズとして世界征服に協力することを誓った！";
    case 1:
        return "♦約束された勝利の拳がうなりを上げた！エクスカリバー！！！";
    default:
        return "♦ネココは" + name + "をネットで炎上させて社会的に生きられなくした！！";
    }
}

void BattleScreen::judgeBoss() {
    float rate = StoredValues::of(game()).readEnc(prefkey::Battle_Power);
    eng::Random roller = eng::Random::fromTickCount(game().clock());
    int roll = roller.next(100);
    // A tie counts as a win: a rate of 60 wins on a roll of 60 and loses on 61.
    if (rate >= static_cast<float>(roll) || isWin) {
        isWin = true;
        // Stored before the blow is shown, so closing the game during the animation does not bring
        // the boss back.
        StoredValues::of(game()).writeEnc(prefkey::BossHP_Resume, 0);
        int index = game().random().range(0, 3);
        log(judgmentLine(index, bossName()));
        // The rest follows by itself: the cut-in ends in finishCritical, update() sees the boss's
        // hit points at 0 and calls setWin, and isWin sends that to the end banner.
        startCriticalAnimation(index + 2);
        return;
    }
    loseBoss();
}

void BattleScreen::loseBoss() {
    // Both values are stored before the attack starts, so the loss is on record even if the game
    // is closed while it plays.
    StoredValues::of(game()).writeEnc(prefkey::Battle_BossJudged, 1);
    StoredValues::of(game()).writeEnc(prefkey::BossHP_Resume, 27);
    log("♦おや...てきのようすが...！");
    // When the boss's jump lands, startCriticalEnemyAttack shakes the view and lets the party
    // faint, which ends the sortie.
    enemy->startCriticalAttack();
}

// ============================================================================================
// Taps and the quit question
// ============================================================================================

void BattleScreen::tapCharacter(int chara) {
    // During a fight and its victory the characters belong to the choreography. That calls the
    // character's own tapCharacter directly and so is not held up by this test.
    if (state == Battle || state == Win) return;
    shell::playEffect(game(), "s_16");
    if (chara == 100) chara = game().random().range(0, 3);
    // Tested after 100 has been replaced, so that value passes and other strangers are dropped.
    if (chara < 0 || chara > 2) return;
    if (isRest == 1)
        flower->showFlowers(chara);
    else
        character[static_cast<size_t>(chara)]->tapCharacter(chara, 1);
}

void BattleScreen::killButton() {
    if (!dialog) return;
    quitquestion::ask(*dialog, [this](int button) { confirmKill(button); });
}

void BattleScreen::confirmKill(int button) {
    // Reached as the answer to killButton's question, which is asked only when the dialog exists.
    quitquestion::answer(*dialog, game(), button);
}

void BattleScreen::showNotificationIOS(int button) {
    // Only the single button records the choice; any other answer just closes the dialog.
    if (button == DialogView::DialogButtons::Single) {
        shell::playEffect(game(), "s_1");
        StoredValues::of(game()).writeEnc(prefkey::isNotification, 1);
    }
    if (dialog) dialog->hide();
}

// ============================================================================================
// Small helpers
// ============================================================================================

void BattleScreen::playBanner(eng::Node* banner) {
    // The rest banner is optional, so null is accepted. A banner without a "Play" state is simply
    // shown.
    if (!banner) return;
    banner->setActive(true);
    if (auto* an = banner->get<eng::Animator>(); an && an->has("Play")) an->play("Play");
}

void BattleScreen::playFlash(const char* stateName) {
    flash->setActive(true);
    if (flashAnimator_ && flashAnimator_->has(stateName)) flashAnimator_->play(stateName);
}

void BattleScreen::loadScene(const char* scene) {
    // Several endings can overlap, for instance a felled boss and the countdown running out. The
    // first scene asked for wins and later requests are dropped.
    if (sceneRequested_) return;
    sceneRequested_ = true;
    game().scenes().load(scene);
}

void BattleScreen::log(const std::string& line) {
    logMaster->addText(line);
}

std::string BattleScreen::bossName() const {
    // Without a boss row the log falls back on the plain word for an enemy.
    return bossMaster ? bossMaster->name : "てき";
}
