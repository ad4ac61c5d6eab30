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
class HeaderBar;
class TabBar;
class DialogView;
class BattleScenery;
class CoinField;
class BattleCharacter;
class BattleEnemy;
class FlowerShower;
class AttackEffect;
class CriticalCutIn;
class BattleLog;
class BattleShareButton;
class SortieTimer;

class BattleScreen : public eng::Component {
  public:
    enum State { Default = 0, Encounter = 1, Battle = 2, Win = 3, Rest = 4 };

    void awake() override;
    void start() override;
    void update(float dt) override;

    // ---- set-up ----
    void loadMaster();
    void setBattleCost();
    void showRate();

    // ---- phases ----
    void setDefault();
    void setEncounter(int enemyId);
    void setBattle();
    void setWin();
    void setRest();

    // ---- attack choreography ----
    void startAttackAnimation(int chara, bool critical);
    void startCriticalAnimation(int chara);
    void startAttackEnemyAnimation();
    void finishCritical(int chara);
    void speedFlashAnimation(int chara);
    void startCriticalEnemyAttack();
    void setWinBoss();
    // Shakes the battle view around its resting place (several shakes may overlap).
    void punchView(eng::Vec3 punch, float duration, int vibrato, eng::Ease ease, std::function<void()> done);

    // ---- coins ----
    void getCoin(int money);

    // ---- end ----
    void finish();
    void judgeBoss();
    // The lost judgment: BossHP back to 27 and the boss's critical attack that wipes the party.
    void loseBoss();

    // ---- input ----
    void tapCharacter(int chara);
    void killButton();
    void confirmKill(int button);
    void showNotificationIOS(int button);

    // ---- delayed steps ----
    void winEnd(float delay);
    void delayMethod(float delay, bool isFever);
    void finishEnd(float delay);
    void damageCharacter(float delay);
    void finishAttackEffect(float delay, int chara);
    void finishSpeedFlash(float delay, int chara);
    void allDeadFinish();
    void finishLoseEnd(float delay);
    void setWinBossDelay(float delay, bool isFever);

    // The three lines of a won boss judgment, by index.
    static std::string judgmentLine(int index, const std::string& bossName);

    HeaderBar* headerBar = nullptr;
    TabBar* tabBar = nullptr;
    eng::Node* hpGauge = nullptr;
    eng::Node* bossHPGauge = nullptr;
    int stage_id = 0;
    BattleScenery* scenery = nullptr;
    CoinField* coinManager = nullptr;
    std::array<BattleCharacter*, 3> character{};
    BattleEnemy* enemy = nullptr;
    eng::Node* flash = nullptr;
    FlowerShower* flower = nullptr;
    eng::Node* battleStage = nullptr;
    eng::Node* restStage = nullptr;
    AttackEffect* attackEffect = nullptr;
    CriticalCutIn* criticalEffect = nullptr;
    BattleLog* logMaster = nullptr;
    eng::Node* battleStartAnimation = nullptr;
    eng::Node* battleEndAnimation = nullptr;
    BattleShareButton* battleTweetButton = nullptr;
    eng::Node* battleRate = nullptr;
    DialogView* dialog = nullptr;
    eng::Node* warningAnimation = nullptr;
    eng::Text* Timer = nullptr;
    SortieTimer* timer = nullptr;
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
    int encounterTime = 0;
    // The first tutorial sortie meets its first enemy this many seconds into the walk, always.
    static constexpr int kFirstSortieEncounter = -3;
    bool quickFirstEncounter_ = false;
    int encounterRoll = 0;
    bool bossEncountered = false;
    bool isFirstEnd = true;
    bool isWin = false;
    static constexpr const char* stageMasterPath = "Master/StageMaster/stage_master_";
    std::vector<StageMaster> stageMasterList;
    StageMaster stageMaster;
    bool isFirstDeadEnd = true;

    // Where an enemy enters and where it stops (local x of the enemy).
    static constexpr float kEnemyEnterX = 900, kEnemyStopX = 396;
    // The motivation a rest gives back: a striped band after the bar, over its end by a few px.
    static constexpr const char* kGainSprite = "Headder/motivation_gage_gain";
    static constexpr float kGainOverlap = 5;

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
    // What a punch shakes, and where each part rests (noted when the battle starts).
    void noteViewRest();
    static constexpr const char* kShakenParts[] = {"BackGround", "Floor", "Field", "AttackEffect"};
    std::vector<std::pair<eng::Node*, eng::Vec3>> shaken_;
    bool viewRestKnown_ = false;
    bool sceneRequested_ = false;
    bool previewPending_ = false;
    bool lostBefore_ = false; // the boss judgment of this sortie was lost before a restart
};
