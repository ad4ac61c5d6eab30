// The result of a sortie ("ResultScene"). Everything is decided and written when the scene
// starts: the outcome (one roll against the success rate; a boss stage by the boss's remaining
// hit points), the stars, the weak attributes the sortie revealed, the best rank, the coins, the
// motivation cost, a line of advice, the next stage and a due story, the tutorial step. A tap on
// the screen only chooses the next scene.
//
// Layout (under the node that carries the component, normally "Canvas"):
//   "ResultBackGround" (image), "Result/ResultPanel" (image), "Result/Stars/Star1".."Star3"
//   (images), "Result/Card/ArmTip" (a WeaponCard card), "Result/Card/ArmText",
//   "Result/Card/CoinText", "Result/Advice/AdviceText" (texts), "Result/Card/Weak/Weak1".."Weak5"
//   (each with children "Icon" and "New"), "TapArea" (button bound to onClick); optional "Result/StageTitle"
//   (text).
#pragma once

#include "engine/Component.h"
#include "master/ArmMaster.h"
#include "master/StageMaster.h"
#include "master/StrategyMaster.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
} // namespace eng

class WeaponCard;
class HeaderBar;
class TabBar;
struct UserStage;

class ResultScreen : public eng::Component {
  public:
    void awake() override;
    void start() override;

    void onClick();
    void setWin();
    void loadMaster(int worldId);
    void setStrategy(int _strategyId);
    void setArm(int armId);
    void setStar(float _percent);
    void setStage(int _stageId);
    void setMotivation();
    void setAdvice(bool _isWin);
    void setNextStage(int _stageId);
    void clean() {}

    // Cuts a value down to `digits` decimals (towards zero).
    static double toRoundDown(double value, int digits);
    // The rate as the result shows it: cut down to one decimal, shortest form ("60", "57.2").
    static std::string rateText(float percent);
    // An ordinary stage's outcome for a roll 0..99: a rate above 10 gets ten points more.
    static bool isSuccess(float percent, int roll);
    // Stars for a won sortie at this rate (1 to 3).
    static int starsFor(float percent);
    // The first weak-attribute slot (0..4) of the stage that holds `weakType`, if any.
    static std::optional<int> weakSlot(const StageMaster& stage, int weakType);
    // Coins of the stage before the tally: stageCoin × factor (0.7..1.2), then the coin
    // strategies (5001 none, 7001 ×1.2, 7002 ×1.5, 7003 ×2), each product cut to an integer.
    static int stageCoins(int stageCoin, float factor, int strategyId);
    // The next stage after winning `stageId` at the frontier, from the world's stage list.
    static int nextStageOf(int stageId, const std::vector<StageMaster>& stages);
    // Motivation after the sortie: hp + cost (+150 for 6002, +40 for 6001 on a win), at most maxHp.
    static int motivationAfter(int hp, int maxHp, int cost, int strategyId, bool win);

    HeaderBar* headerBar = nullptr;
    TabBar* tabBar = nullptr;
    int stage_id = 0;
    WeaponCard* armTip = nullptr;
    eng::Text* armText = nullptr;
    eng::Text* coinText = nullptr;
    eng::Text* adviceText = nullptr;
    std::vector<eng::Node*> weakObjList;
    eng::Image* resultPanel = nullptr;
    eng::Image* resultBackground = nullptr;
    eng::Image* star1 = nullptr;
    eng::Image* star2 = nullptr;
    eng::Image* star3 = nullptr;
    int getCoin = 0;
    static constexpr const char* stageMasterPath = "Master/StageMaster/stage_master_";
    std::vector<StageMaster> stageMasterList;
    std::optional<StrategyMaster> strategy;
    std::optional<ArmMaster> arm;
    int arm_id = 0;
    int strategy_id = 0;
    float percent = 0;
    bool isWin = false;
    int rank = 0;

    // The roll of the last ordinary-stage outcome (-1 for a boss stage), for the debug log.
    int lastRoll = -1;

  private:
    void winSE();
    void changeScene();
    void sendChallengeEvent();
    const StageMaster* stageRow(int stageId) const;
    UserStage stageRecord(const StageMaster& row);

    bool clicked_ = false;
};
