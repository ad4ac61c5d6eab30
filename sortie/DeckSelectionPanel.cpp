/*
 * Prepares a sortie or a rest from the active stage, the drawn weapon and the chosen deck
 * strategy. start loads these from stored values and master tables, and choosing a slot then
 * updates the cost bar, the start button and the success rate. The rate lands in percent, which is
 * saved when the sortie departs. Both departures share the departing_ flag, wait briefly, store
 * their keys, schedule a notification and open the battle scene. Short stories pass through
 * tellStory, with update releasing one that has to wait.
 */
#include "sortie/DeckSelectionPanel.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/HeaderBar.h"
#include "shell/SceneRouter.h"
#include "shell/SystemBase.h"
#include "social/StandbyShareButton.h"
#include "sortie/DeckSelector.h"
#include "sortie/SortieNotification.h"
#include "sortie/WeaponCard.h"
#include "sortie/WeaponDraw.h"
#include "world/StageTile.h"

#include <algorithm>
#include <stdexcept>

// ---- index ----
// set-up · panel start · choosing a strategy · the success rate · starting the sortie ·
// starting a rest · the tutorial lecture

namespace {

constexpr const char* kStagePath = "Master/StageMaster/stage_master_";
const eng::Color kRedOutline{0.56f, 0.08f, 0.08f, 1};
const eng::Color kGrayOutline{0.1f, 0.1f, 0.1f, 0.6f};

} // namespace

// ---- set-up ----

void DeckSelectionPanel::awake() {
    armTip = require("ArmTip").get<WeaponCard>();
    stageTip = require("StageTip").get<StageTile>();
    deckSelector = require("DeckSelector").get<DeckSelector>();
    if (!armTip || !stageTip || !deckSelector)
        throw std::runtime_error(
            "SelectDeckManager: ArmTip, StageTip and DeckSelector need their components");
    deckSelector->onChoose = [this](int slot) { setStrategy(slot); };
    deckInfo = &require("DeckInfo");
    percentText = &eng::textOf(require("Rate/PercentText"));
    plusPowerText = &eng::textOf(require("Rate/PlusPowerText"));
    effectIcon = &eng::imageOf(require("Rate/EffectIcon"));
    goAdventure = &eng::buttonOf(require("GoAdventure"));
    restButton = &require("RestButton");
    lecturePanel = &require("Lecture");
    background = &eng::imageOf(require("BackGround"));
    tweetButton = require("TweetButton").get<StandbyShareButton>();
    // The share button is optional, unlike the three components checked above. A share changes the
    // stored bonus, so the rate has to be worked out again.
    if (tweetButton) tweetButton->onRateChanged = [this] { setBattleLogic(); };

    goAdventure->addListener([this] { onClick(); });
    eng::buttonOf(*restButton).addListener([this] { onRest(); });
    if (auto* b = lecturePanel->get<eng::Button>())
        b->addListener([this] { lecturePanel->setActive(false); });
}

// ---- panel start ----

void DeckSelectionPanel::start() {
    tweetPower = static_cast<float>(StoredValues::of(game()).readEnc(prefkey::Tweet_Arm));
    hp = StoredValues::of(game()).readEnc(prefkey::User_HP);
    maxHp = StoredValues::of(game()).readEnc(prefkey::User_MaxHP);
    if (HeaderBar* header = HeaderBar::of(node())) header->bindParts();
    hpGauge = &eng::requireInScene(node(), "Canvas/Headder/HP/Gauge");
    // Taken once as the reference width; showCost measures the right end of the motivation bar
    // from it.
    baseWidth = hpGauge->find("Volume")->size().x;
    // Creates the cost bar if the gauge has none, and hides it until a strategy is chosen.
    costVolume().setActive(false);

    stage_id = StoredValues::of(game()).readEnc(prefkey::User_ActiveStage);
    if (AssetLoader::readAssetBundleAssetBundle(game(), "worldasset")) {
        // The region's map without its names or compass, softened: nothing of the map screen
        // reads through the veil over it. The small picture is shown at the map's size, which
        // the layout gives.
        background->setSprite("@worldasset/world_plain_" + std::to_string(stage_id / 10000));
    }
    loadStage();
    loadArm();
    // Needs both titles, so it follows loadStage and loadArm.
    if (tweetButton) tweetButton->tweetString = WeaponDraw::shareText(arm.title, stage.title);
    loadDeck();
    deckSelector->selectDeckId = 0;
    // Comes after loadDeck, because setStrategy reads the chosen slot from strategyDeck.
    deckSelector->refreshDeck();

    if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) == 2) tellStory(1006);
    if (StoredValues::of(game()).readEnc(prefkey::User_CanRest) != 1) {
        restButton->setActive(false);
        // The rest unlocks the first time motivation is seen at 40 or less: 41 keeps the button
        // hidden, 40 shows it. The stored 1 keeps it unlocked on later visits, even with more
        // motivation, and stops story 1003 from being told again.
        if (hp <= 40) {
            restButton->setActive(true);
            StoredValues::of(game()).writeEnc(prefkey::User_CanRest, 1);
            tellStory(1003);
        }
    }
}

// Both short stories of the panel may be due at once (the second sortie with little motivation
// left); the second one waits for the first to end instead of replacing it.
void DeckSelectionPanel::tellStory(int storyId) {
    if (!storyLaid_) {
        storyLaid_ = true;
        shell::layMiniStory(game(), storyId);
    } else {
        // There is room for one waiting story, which is enough for the two that start can ask for.
        queuedStory_ = storyId;
    }
}

void DeckSelectionPanel::update(float dt) {
    (void)dt;
    if (queuedStory_ == 0) return;
    bool onScreen = game().scenes().isLoaded(SceneRouter::MiniStoryScene);
    // Waiting has two stages: first the story must be seen on screen, then it must be gone.
    // Without the first stage, a story whose scene is not built yet would look finished and the
    // queued one would be laid at once.
    if (!firstStorySeen_) {
        // The first story's scene is built at the end of the frame that asked for it.
        firstStorySeen_ = onScreen;
        return;
    }
    if (onScreen) return;
    shell::layMiniStory(game(), queuedStory_);
    queuedStory_ = 0;
}

void DeckSelectionPanel::loadStage() {
    StageTable stages;
    // The tables are split by the leading digits of the stage id: 20305 / 10000 is 2, so
    // "stage_master_2" is loaded.
    stages.loadMaster(game(), kStagePath + std::to_string(stage_id / 10000));
    auto it = std::find_if(stages.all().begin(), stages.all().end(),
                           [&](const StageMaster& m) { return m.stage_id == stage_id; });
    if (it == stages.all().end()) {
        game().log().warning("SelectDeckManager: no stage " + std::to_string(stage_id) + " in its table");
        return;
    }
    stage = *it;
    // stageWeak is the form successRate takes; each weakness and its rate share the same position
    // in the two lists.
    stageWeak.difficult = stage.difficult;
    stageWeak.weak = {stage.weakType1, stage.weakType2, stage.weakType3, stage.weakType4, stage.weakType5};
    stageWeak.weakRate = {static_cast<float>(stage.weakTypeRate1), static_cast<float>(stage.weakTypeRate2),
                          static_cast<float>(stage.weakTypeRate3), static_cast<float>(stage.weakTypeRate4),
                          static_cast<float>(stage.weakTypeRate5)};

    // These come from the player's own stage record, not from the master row. A stage without a
    // record shows five zeros and rank 0.
    std::vector<int> weaks(5, 0);
    int rank = 0;
    for (const UserStage& r : DataService::of(game()).read<UserStage>()) {
        if (r.StageId != stage_id) continue;
        weaks = {r.WeakType1, r.WeakType2, r.WeakType3, r.WeakType4, r.WeakType5};
        rank = r.Rank;
        break;
    }
    stageTip->setStageTip(stage_id, StageTile::titleOf(stage_id, stage.title), weaks, rank);
}

void DeckSelectionPanel::loadArm() {
    arm_id = StoredValues::of(game()).readEnc(prefkey::Active_Arm);
    const ArmMaster* row = SharedTables::of(game()).arm(arm_id);
    if (!row) {
        game().log().warning("SelectDeckManager: Active_Arm " + std::to_string(arm_id) + " is no weapon");
        return;
    }
    arm = *row;
    for (const UserWeapon& w : DataService::of(game()).read<UserWeapon>())
        if (w.ArmId == arm_id) {
            // Without a weapon record armLv keeps its initial 0.
            armLv = w.Lv;
            break;
        }
    // The card is given indexes counted from 0: weakType 3 becomes 2, and arm_id 305 becomes 305 %
    // 100 - 1 = 4.
    armTip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, armLv);
}

void DeckSelectionPanel::loadDeck() {
    for (const UserDeck& d : DataService::of(game()).read<UserDeck>()) {
        if (d.ID < 1 || d.ID > 5) continue;
        strategyDeck[d.ID] = d.StrategyId;
        if (const StrategyMaster* s = SharedTables::of(game()).strategy(d.StrategyId))
            deckSelector->setStrategyInfo(d.ID - 1, *s);
    }
}

// ---- choosing a strategy ----

std::string DeckSelectionPanel::costText(int cost) {
    // Negative numbers bring their own minus sign, so only gains need a "+" added; a cost of 0
    // reads "やるき0pt".
    return std::string("やるき") + (cost >= 1 ? "+" : "") + std::to_string(cost) + "pt";
}

void DeckSelectionPanel::setStrategy(int d) {
    if (firstSelect != 0) shell::playEffect(game(), "s_4");
    firstSelect = 1;
    if (SharedTables::of(game()).getStrategyMaster().empty()) return;
    // Remembered for changeAttackScene, which lets the tutorial sortie at step 2 start only from
    // slot 2.
    isSecondDeck = d == 2;
    const StrategyMaster* s = d >= 1 && d <= 5 ? SharedTables::of(game()).strategy(strategyDeck[d]) : nullptr;
    if (!s) return;
    // Copied before setBattleLogic runs, which takes the effect from selectStrategy. The copy also
    // supplies the id and cost saved at departure.
    selectStrategy = *s;
    eng::textOf(*deckInfo->find("Title")).setText(s->title);
    eng::textOf(*deckInfo->find("Description")).setText(s->text);
    eng::textOf(*deckInfo->find("Cost")).setText(costText(s->cost));
    showCost(*s);
    // Costs are negative, so they are added. With hp 30 a cost of -30 leaves 0 and may start,
    // while -31 may not.
    showStartButton(hp + s->cost >= 0);
    setBattleLogic();
}

eng::Node& DeckSelectionPanel::costVolume() {
    if (eng::Node* n = hpGauge->find("CostVolume")) return *n;
    // The header's gauge has no cost bar of its own: add one right above the motivation bar.
    eng::Node* volume = hpGauge->find("Volume");
    eng::Node* n = hpGauge->createChild("CostVolume");
    n->setAnchor(volume->anchor());
    // With the pivot on the left edge, the bar's position is its left end whatever width showCost
    // gives it.
    n->setPivot({0, volume->pivot().y});
    n->setLocalPosition(volume->localPosition());
    n->setSize(0, volume->size().y);
    n->setColor({1, 0.27f, 0.35f, 0.85f});
    n->add<eng::Image>()->setSprite("UI/white");
    n->setSiblingIndex(volume->siblingIndex() + 1);
    return *n;
}

void DeckSelectionPanel::showCost(const StrategyMaster& s) {
    eng::Node& cost = costVolume();
    eng::Node* frame = hpGauge->find("Frame");
    eng::Node* volume = hpGauge->find("Volume");
    cost.setActive(true);
    // The cost as a share of full motivation, in frame widths: cost -20 of maxHp 100 on a frame
    // 200 wide gives 40.
    float width = frame->size().x * (-static_cast<float>(s.cost) / static_cast<float>(maxHp));
    // A strategy that gives motivation back has nothing to take off the bar.
    width = std::max(0.0f, width);
    // Left end of the motivation bar at its reference width, whatever its pivot.
    float volumeLeft = volume->localPosition().x - volume->pivot().x * baseWidth;
    eng::Vec3 p = cost.localPosition();
    cost.setSize(width, cost.size().y);
    // Lines up the right ends of both bars. With volumeLeft 10, baseWidth 200, width 40 and pivot
    // 0, x is 170 and the cost bar ends at 210.
    cost.setLocalPosition(volumeLeft + baseWidth - width + cost.pivot().x * width, p.y, p.z);
    // When the cost would use up all motivation, the whole bar blinks in place of the cost bar. At
    // exactly 0 it blinks although the start button stays enabled.
    if (hp + s.cost <= 0) {
        // The fade loops without end, so the flag keeps a second choice from starting it again.
        if (!volumeBlinks_) {
            volumeBlinks_ = true;
            auto* anim = volume->get<eng::Animator>();
            if (!anim) anim = volume->add<eng::Animator>();
            if (!anim->has("Empty"))
                anim->define("Empty", [](eng::Node& n) {
                    eng::tween::fadeTo(n, 0.3f, 0.45f)
                        ->setEase(eng::Ease::InOutSine)
                        .setLoops(-1, eng::LoopType::Yoyo);
                });
            anim->setEnabled(true);
            anim->play("Empty");
        }
        cost.setActive(false);
    }
}

void DeckSelectionPanel::showStartButton(bool enough) {
    eng::Image* img = goAdventure->node().get<eng::Image>();
    eng::Text& text = eng::textOf(*goAdventure->node().find("Text"));
    goAdventure->interactable = enough;
    if (img) img->setSprite(enough ? buttonRed : buttonGray);
    text.setText(enough ? "侵略開始！" : "やる気がたりない...");
    text.outlineColor = enough ? kRedOutline : kGrayOutline;
    text.textColor = enough ? eng::Color{1, 1, 1, 1} : eng::Color{1, 1, 1, 0.6f};
}

// ---- the success rate ----

void DeckSelectionPanel::setBattleLogic() {
    // Read anew on each call, since a share can change the bonus while the panel is open.
    tweetPower = static_cast<float>(StoredValues::of(game()).readEnc(prefkey::Tweet_Arm));
    int tutorial = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
    StrategyLogic::Rate rate =
        StrategyLogic::successRate(arm.attack, arm.weakType, arm.weakValue, armLv, stageWeak,
                                   selectStrategy.effectType, selectStrategy.value, tweetPower, tutorial);
    percent = rate.percent;
    // The label shows the base rate and the plus label shows the change, while percent holds the
    // value that departure saves.
    percentText->setText(StrategyLogic::percentLabel(rate.base));
    eng::Vec3 p = percentText->node().localPosition();
    if (!StrategyLogic::showsPlus(rate.plus)) {
        plusPowerText->node().setActive(false);
        effectIcon->node().setActive(false);
        // With no plus label beside it the percentage stands further right; the other branch moves
        // it left to make room.
        percentText->node().setLocalPosition(240.0f, 296.6f, p.z);
        return;
    }
    plusPowerText->node().setActive(true);
    effectIcon->node().setActive(true);
    percentText->node().setLocalPosition(146.7f, 296.6f, p.z);
    plusPowerText->setText(StrategyLogic::plusLabel(rate.plus));
    effectIcon->setSprite(rate.plus > 0 ? "up_icon" : "down_icon");
}

// ---- starting the sortie ----

int DeckSelectionPanel::sortieMinutes(int strategyId, int stageId) {
    // Tested before the strategy, so 4002 takes 1 minute on stage 10204 but 9 on stage 10205.
    if (stageId <= 10204) return 1;
    switch (strategyId) {
    case 3001:
        return 2;
    case 3002:
        return 1;
    case 4001:
        return 6;
    case 4002:
        return 9;
    default:
        return 3;
    }
}

std::int64_t DeckSelectionPanel::sortieLength(int tutorial, int strategyId, int stageId) {
    if (tutorial <= 2) return 30 * eng::kTicksPerSecond;
    // Minutes become seconds and then ticks: strategy 4001 gives 6 * 60 = 360 seconds' worth.
    return sortieMinutes(strategyId, stageId) * 60 * eng::kTicksPerSecond;
}

std::int64_t DeckSelectionPanel::restLength() {
    return 3 * 60 * eng::kTicksPerSecond;
}

void DeckSelectionPanel::onClick() {
    if (departing_) return;
    // Set before the short wait, so a second tap on either button cannot begin another departure.
    departing_ = true;
    shell::playEffect(game(), "s_1");
    changeAttackScene();
}

void DeckSelectionPanel::changeAttackScene() {
    steps().wait(0.1f).then([this] {
        // percent was worked out earlier, so clearing the bonus here does not lower the
        // Battle_Power saved below.
        StoredValues::of(game()).writeEnc(prefkey::Tweet_Arm, 0);
        int t = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
        if (t == 2 && !isSecondDeck) {
            showLecture();
            // The player stays on the panel, so both buttons have to work again.
            departing_ = false;
            return;
        }
        // The finish is stored as a point on the local clock, not as a remaining time, and the
        // notification uses the same value.
        std::int64_t end =
            game().clock().localTicks() + sortieLength(t, selectStrategy.strategy_id, stage_id);
        SaveAction departure(game());
        StoredValues::of(game()).writeEnc(prefkey::isRest, 0);
        StoredValues::of(game()).writeEnc(prefkey::Battle_Power, percent);
        StoredValues::of(game()).writeEnc(prefkey::Battle_FinishTime, end);
        StoredValues::of(game()).writeEnc(prefkey::Select_Strategy, selectStrategy.strategy_id);
        StoredValues::of(game()).writeEnc(prefkey::Strategy_Cost_Battle, selectStrategy.cost);
        // Committed before the scene changes, so the battle scene opens with the sortie's keys
        // already stored.
        departure.commit();
        SortieNotification::schedule(game(), end, SortieNotification::attackText(stage.title));
        SceneRouter::loadMainScene(game(), SceneRouter::BattleScene);
    });
}

// ---- starting a rest ----

void DeckSelectionPanel::onRest() {
    if (departing_) return;
    departing_ = true;
    shell::playEffect(game(), "s_1");
    changeRestScene();
}

void DeckSelectionPanel::changeRestScene() {
    steps().wait(0.1f).then([this] {
        SaveAction departure(game());
        StoredValues::of(game()).writeEnc(prefkey::Tweet_Arm, 0);
        std::int64_t end = game().clock().localTicks() + restLength();
        // A rest fills the same keys as a sortie, with isRest telling them apart; power and
        // strategy are 0 because nothing is fought. Its cost has a key of its own, so
        // Strategy_Cost_Battle is left as it was.
        StoredValues::of(game()).writeEnc(prefkey::isRest, 1);
        StoredValues::of(game()).writeEnc(prefkey::Battle_Power, 0);
        StoredValues::of(game()).writeEnc(prefkey::Battle_FinishTime, end);
        StoredValues::of(game()).writeEnc(prefkey::Select_Strategy, 0);
        StoredValues::of(game()).writeEnc(prefkey::Strategy_Cost_Rest, 70);
        departure.commit();
        SortieNotification::schedule(game(), end, SortieNotification::restText());
        SceneRouter::loadMainScene(game(), SceneRouter::BattleScene);
    });
}

// ---- the tutorial lecture ----

void DeckSelectionPanel::showLecture() {
    eng::Node& character = *lecturePanel->find("LectureCharacter");
    eng::Node& effect = *lecturePanel->find("LectureEffect");
    // The lecture can open repeatedly, so tweens from an earlier showing are stopped before scale
    // and colour are reset.
    eng::tween::kill(character);
    eng::tween::kill(effect);
    character.setLocalScale(1.5f, 1.5f, 0);
    lecturePanel->setActive(true);
    // The last showing may have faded the effect to 0, so its opacity is restored before it
    // appears again.
    effect.setColor({1, 1, 1, 1});
    effect.setActive(false);
    auto seq = eng::tween::sequence(character);
    seq->append(eng::tween::scaleTo(character, {0.8f, 0.8f, 0}, 0.4f));
    // Runs once the character has shrunk from 1.5 to 0.8, so sound and effect meet the landing and
    // the shake follows. The effect node is held by reference and has to outlive the sequence.
    seq->appendCallback([&effect, g = &game()] {
        shell::playEffect(*g, "s_11");
        effect.setActive(true);
        eng::tween::fadeTo(effect, 0, 1.5f);
    });
    seq->append(eng::tween::shakePosition(character, 1.0f, 30, 50, 90, true));
}
