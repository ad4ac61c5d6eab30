// The deck selection panel of the standby scene ("Canvas/Deck", shown when the weapon draw hands
// over). It shows the stage, the drawn weapon and the five strategies of the deck; choosing a
// slot shows the strategy's motivation cost on the header's gauge and recomputes the success
// rate (StrategyLogic). The start button writes the sortie's keys, schedules the notification of
// its end and opens the battle; the rest button, unlocked once motivation ran low, starts a
// three-minute rest instead.
//
// Layout, under the node carrying "SelectDeckManager":
//   background              the region's map as a backdrop (worldasset "world_plain_" + region)
//   StageTile                the stage tile (StageTile)
//   WeaponCard                  the weapon card (WeaponCard)
//   DeckSelector            the five slots (DeckSelector)
//   DeckInfo/Title, DeckInfo/Description, DeckInfo/Cost
//   Rate/PercentText, Rate/PlusPowerText, Rate/EffectIcon   (positions are Rate's bottom-left based)
//   GoAdventure             the start button (child "Text")
//   RestButton
//   shareButton             the standby share button (StandbyShareButton)
//   Lecture                 tutorial overlay, hidden: "LectureCharacter", "LectureEffect"
// and the header's gauge "Canvas/Headder/HP/Gauge" ("Frame", "Volume"; "CostVolume" is added
// when the layout has none).
#pragma once

#include "engine/Component.h"
#include "master/ArmMaster.h"
#include "master/StageMaster.h"
#include "master/StrategyMaster.h"
#include "sortie/StrategyLogic.h"

#include <array>
#include <cstdint>
#include <string>

namespace eng {
class Button;
class Image;
class Text;
} // namespace eng

class WeaponCard;
class DeckSelector;
class StageTile;
class StandbyShareButton;

class DeckSelectionPanel : public eng::Component {
  public:
    static constexpr const char* buttonRed = "buttonRed";
    static constexpr const char* buttonGray = "buttonGray";

    void awake() override;
    void start() override;
    void update(float dt) override;

    // Chooses the strategy of deck slot d (1 to 5).
    void setStrategy(int d);
    // Recomputes and shows the success rate (also after a share bonus).
    void setBattleLogic();
    static double toRoundDown(double dValue, int iDigits) {
        return StrategyLogic::toRoundDown(dValue, iDigits);
    }

    // The start button and the rest button.
    void onClick();
    void onRest();

    // Minutes of a sortie (from tutorial step 3 on): 3, or 2 / 1 for 3001 / 3002, 6 / 9 for
    // 4001 / 4002; every sortie up to stage 10204 takes 1 minute.
    static int sortieMinutes(int strategyId, int stageId);
    // Length of a sortie in ticks: 30 s in tutorial steps 1 and 2, else sortieMinutes. The
    // battle's countdown uses the same lengths to bound what a clock set back can add.
    static std::int64_t sortieLength(int tutorial, int strategyId, int stageId);
    // Length of a rest in ticks (three minutes).
    static std::int64_t restLength();
    // "やるき-20pt", "やるき+10pt"
    static std::string costText(int cost);

    float percent = 0;
    float tweetPower = 0;
    StageMaster stage;
    ArmMaster arm;
    int armLv = 0;
    StrategyMaster selectStrategy;
    int stage_id = 0;
    int arm_id = 0;
    int hp = 100;
    int maxHp = 100;
    float baseWidth = 0;
    int firstSelect = 0;
    bool isSecondDeck = false;
    std::array<int, 6> strategyDeck{};
    StrategyLogic::Stage stageWeak;

    eng::Node* hpGauge = nullptr;
    WeaponCard* armTip = nullptr;
    StageTile* stageTip = nullptr;
    DeckSelector* deckSelector = nullptr;
    eng::Node* deckInfo = nullptr;
    eng::Text* percentText = nullptr;
    eng::Text* plusPowerText = nullptr;
    eng::Image* effectIcon = nullptr;
    eng::Button* goAdventure = nullptr;
    eng::Node* restButton = nullptr;
    eng::Node* lecturePanel = nullptr;
    eng::Image* background = nullptr;
    StandbyShareButton* tweetButton = nullptr;

  private:
    void loadStage();
    void loadArm();
    void loadDeck();
    void showCost(const StrategyMaster& s);
    void showStartButton(bool enough);
    void changeAttackScene();
    void changeRestScene();
    void showLecture();
    eng::Node& costVolume();
    // Lays a short story over the scene, or keeps it for when the one on screen has ended.
    void tellStory(int storyId);
    bool departing_ = false;
    bool volumeBlinks_ = false;
    bool storyLaid_ = false;
    int queuedStory_ = 0;
    bool firstStorySeen_ = false;
};
