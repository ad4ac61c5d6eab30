// The weapon draw of the standby scene ("StandbyScene"). When the scene starts it looks at
// SceneState: 3 goes straight on to deck selection, 2 shows the weapon drawn before the app was
// left (no new level), anything else draws a weapon from the pool of the player's rank and waits
// for the tap that reveals it. The reveal raises the weapon's level (at most +20) or records a new
// weapon, and stores it as Active_Arm. The result panel offers a share for +10 % on this sortie's
// rate and the button to the deck selection; in the first tutorial sortie that button goes
// straight into a 30-second sortie instead.
//
// Layout (the node carrying "ArmAnimation", called the draw panel here, under "Canvas"):
//   Machine            picture of the draw machine (gacha_rank_2 / _3 for ranks 2 and 3)
//   WeaponCard             the card drawn (WeaponCard), with a child "Cover" (its back) shown until the
//   reveal TapArea            full-panel button: startAnimation TapText            the hint under the machine
//   Flash              white flash of the reveal
//   Result             the result panel (WeaponDrawResult), hidden: "ArmTip", "NewIcon", "Rare",
//                      "Information/Name", "Information/Description", "TweetButton" (child "Text"),
//                      "NextButton"
// and, elsewhere in the scene, "Canvas/Scenery" (StandbyScenery), "Canvas/Deck" (the deck
// selection panel, hidden) and the dialog ("Canvas/Dialog").
#pragma once

#include "engine/Random.h"

#include "engine/Component.h"
#include "engine/Tween.h"
#include "master/ArmMaster.h"
#include "master/GachaMaster.h"
#include "master/StageMaster.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
class Button;
class Image;
} // namespace eng

class WeaponCard;
class DialogView;
class StandbyScenery;

class WeaponDraw : public eng::Component {
  public:
    static constexpr int kMaxLevel = 20;

    void awake() override;
    void start() override;

    // The tap that reveals the weapon (once per screen).
    void startAnimation();
    // The result panel's button: on to deck selection (or the first tutorial sortie).
    void onClick();
    // The result panel's share button.
    void twitterPostArm();
    // Completion of the share: the +10 % reward from tutorial step 4 on.
    void tweetReward();
    // The reward dialog's button.
    void closeRewardedAd(int button);

    // The pool a draw takes for a rank and a roll r of 0 to 99: rank 2 draws level 2 except for
    // r >= 90; rank 3 and above level 2 for 36 <= r < 90, else level 1; rank 1 and below the
    // level equal to the rank.
    static int drawLevel(int rank, int r);
    // The weapon ids a draw of pool `level` picks from with equal chance, in table order; an empty
    // pool other than pool 1 falls back to pool 1 (empty when that is empty too).
    static std::vector<int> drawCandidates(const std::vector<GachaMaster>& pool, int level);
    // One draw: the roll r, then the candidate's index, both from the one generator given (two
    // generators seeded with the same tick count would tie the index to r, and a rank above 1
    // could then never draw some weapons). armId is 0 when there is nothing to draw.
    struct Pick {
        int level = 0;
        int armId = 0;
    };
    static Pick draw(int rank, const std::vector<GachaMaster>& pool, eng::Random& rng);
    // "<color=#FF9F27>title</color>をツイッターで自慢する！" up to tutorial step 2, the offer of the
    // 10 % bonus afterwards.
    static std::string tweetText(const std::string& title, int tutorial);
    // "『title』でstageの侵略を開始！ #Zarvok "
    static std::string shareText(const std::string& armTitle, const std::string& stageTitle);

    int pickUpArmId = 0;
    ArmMaster arm;
    StageMaster stageMaster;
    std::vector<GachaMaster> gachaMasterList;
    bool isAnimationFirst = true;
    eng::TweenPtr tween;

    WeaponCard* armTip = nullptr;
    WeaponCard* resultArmTip = nullptr;
    eng::Node* newIcon = nullptr;
    eng::Image* gacha = nullptr;
    eng::Animator* armAnimation = nullptr;
    eng::Node* WeaponDrawResult = nullptr;
    eng::Node* shareButton = nullptr;
    eng::Button* nextButton = nullptr;
    eng::Node* deckManager = nullptr;
    StandbyScenery* scenery = nullptr;
    DialogView* dialog = nullptr;

  private:
    void loadMaster();
    void setArm();
    bool setResultArm();
    void setResult();
    void nextScene();
    void nextDeckSelect();
    void changeAttackScene();
    void attackSE();
    void post();
    void captureScreen();
    const ArmMaster* findArm(int armId) const;
    void defineReveal();
    void showResult();
    bool leaving_ = false;
};
