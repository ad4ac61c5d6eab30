// The battle scene's controller ("BattleScene"). A sortie lives in the player keys, not here:
// the set-up starts a new sortie, resumes a running one (SceneState 4) or shows a rest, and the
// countdown ends it at Battle_FinishTime, also if that passed while the game was closed. On
// screen an endless cycle of walking, encounter, fight and victory runs, fed by the battle log;
// victories scatter coins that are banked at the next walking phase. Only a boss stage is
// decided here: by the boss's hit points (mirrored in BossHP) and, if it still stands at the
// end, a roll against the success rate.
//
// The node it sits on is the battle view that the screen shakes punch. Layout: see
// data/Scenes/BattleScene.json; every path it needs is listed in the constants below.
//
// Index: set-up · motivation preview · phases · phase machine · attack choreography · coins ·
// end of the sortie and boss judgment · taps and the quit question.
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"
#include "master/EnemyMaster.h"
#include "master/StageMaster.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Animator;
class Text;
} // namespace eng
class MGHeadder;
class MGTabBar;
class MGDialogView;
class BattleBackGround;
class BattleCoinManager;
class BattleCharacter;
class BattleEnemy;
class FlowerShower;
class AttackEffect;
class CriticalEffectAnimation;
class BattleLogManager;
class BattleTweetButton;
class TimerSystem;

class BattleManager : public eng::Component {
  public:
    enum State { Default = 0, Encounter = 1, Battle = 2, Win = 3, Rest = 4 };

    void awake() override;
    void start() override;
    void update(float dt) override;

    // ---- set-up ----
    void LoadMaster();
    void SetBattleCost();
    void ShowRate();

    // ---- phases ----
    void SetDefault();
    void SetEncounter(int enemyId);
    void SetBattle();
    void SetWin();
    void SetRest();

    // ---- attack choreography ----
    void StartAttackAnimation(int chara, bool critical);
    void StartCriticalAnimation(int chara);
    void StartAttackEnemyAnimation();
    void FinishCritical(int chara);
    void SpeedFlashAnimation(int chara);
    void StartCriticalEnemyAttack();
    void SetWinBoss();
    // Shakes the battle view around its resting place (several shakes may overlap).
    void PunchView(eng::Vec3 punch, float duration, int vibrato, eng::Ease ease, std::function<void()> done);

    // ---- coins ----
    void GetCoin(int money);

    // ---- end ----
    void Finish();
    void JudgmentBoss();
    // The lost judgment: BossHP back to 27 and the boss's critical attack that wipes the party.
    void LoseBoss();

    // ---- input ----
    void TapCharacter(int chara);
    void KillButton();
    void ConfirmKill(int button);
    void ShowNotificationIOS(int button);

    // ---- delayed steps ----
    void WinEnd(float delay);
    void DelayMethod(float delay, bool isFever);
    void FinishEnd(float delay);
    void DamageCharacter(float delay);
    void FinishAttackEffect(float delay, int chara);
    void FinishSpeedFlash(float delay, int chara);
    void AllDeadFinish();
    void FinishLoseEnd(float delay);
    void SetWinBossDelay(float delay, bool isFever);

    // The three lines of a won boss judgment, by index.
    static std::string judgmentLine(int index, const std::string& bossName);

    MGHeadder* headder = nullptr;
    MGTabBar* tabBar = nullptr;
    eng::Node* HPGauge = nullptr;
    eng::Node* bossHPGauge = nullptr;
    int stage_id = 0;
    BattleBackGround* backGround = nullptr;
    BattleCoinManager* coinManager = nullptr;
    std::array<BattleCharacter*, 3> character{};
    BattleEnemy* enemy = nullptr;
    eng::Node* flash = nullptr;
    FlowerShower* flower = nullptr;
    eng::Node* BattleStage = nullptr;
    eng::Node* RestStage = nullptr;
    AttackEffect* attackEffect = nullptr;
    CriticalEffectAnimation* criticalEffect = nullptr;
    BattleLogManager* logMaster = nullptr;
    eng::Node* BattleStartAnimation = nullptr;
    eng::Node* BattleEndAnimation = nullptr;
    BattleTweetButton* battleTweetButton = nullptr;
    eng::Node* BattleRate = nullptr;
    MGDialogView* dialog = nullptr;
    eng::Node* warningAnimtion = nullptr;
    eng::Text* Timer = nullptr;
    TimerSystem* timer = nullptr;
    int coinRate = 1;
    State state = Default;
    float timeleft = 0;
    float baseWidth = 0;
    bool isFirst = false;
    bool isBossMode = false;
    std::vector<EnemyMaster> enemyMasterList;
    std::optional<EnemyMaster> bossMaster;
    int isRest = 0;
    int hp = 0, maxHp = 0;
    int encountTime = 0;
    // The first tutorial sortie meets its first enemy this many seconds into the walk, always.
    static constexpr int kFirstSortieEncounter = -3;
    bool quickFirstEncounter_ = false;
    int encountBtTime = 0;
    bool bossEncount = false;
    bool isFirstEnd = true;
    bool isWin = false;
    static constexpr const char* stageMasterPath = "Master/StageMaster/stage_master_";
    std::vector<StageMaster> stageMasterList;
    StageMaster stageMaster;
    bool isFirstDeadEnd = true;

    // Where an enemy enters and where it stops (local x of the enemy).
    static constexpr float kEnemyEnterX = 900, kEnemyStopX = 396;

  private:
    void findParts();
    void setUpResumeOrNew(int tutorial);
    void setUpRest();
    void allParty(int state);
    void playBanner(eng::Node* banner);
    void playFlash(const char* stateName);
    void loadScene(const char* scene);
    void log(const std::string& line);
    std::string bossName() const;
    eng::Node* costVolume();
    eng::Animator* flashAnimator_ = nullptr;
    eng::Node* restBanner_ = nullptr;
    eng::Vec3 viewRest_{};
    bool viewRestKnown_ = false;
    bool sceneRequested_ = false;
    bool previewPending_ = false;
    bool lostBefore_ = false; // the boss judgment of this sortie was lost before a restart
};
