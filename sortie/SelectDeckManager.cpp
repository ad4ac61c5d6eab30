/*
 * Runs the panel on which a strategy is picked and a sortie or rest is started. start loads stage,
 * weapon and deck, then has the selector choose the first slot; each choice arrives in
 * SetStrategy, which updates the texts, cost bar, start button and success rate. Starting writes
 * the battle keys, schedules the end notification and loads the battle scene. The fields arm,
 * stageWeak, selectStrategy and percent carry the state between these steps, so the loaders must
 * run before the first choice.
 */
#include "sortie/SelectDeckManager.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "master/StaticMasterLoader.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/ZDatabase.h"
#include "shell/MGHeadder.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"
#include "shell/SystemBase.h"
#include "social/StandbyTweetButton.h"
#include "sortie/ArmAnimation.h"
#include "sortie/ArmTip.h"
#include "sortie/DeckSelector.h"
#include "sortie/LocalPush.h"
#include "world/StageTip.h"

#include <algorithm>
#include <stdexcept>

// ---- index ----
// set-up · panel start · choosing a strategy · the success rate · starting the sortie ·
// starting a rest · the tutorial lecture

namespace {

constexpr const char* kStagePath = "Master/StageMaster/stage_master_";
const eng::Color kRedOutline{0.56f, 0.08f, 0.08f, 1};
const eng::Color kGrayOutline{0.1f, 0.1f, 0.1f, 0.6f};

// Returns a pointer into the master list, or null for an unknown id, which callers must check.
const StrategyMaster* findStrategy(int id) {
    for (const StrategyMaster& s : StaticMasterLoader::GetStrategyMaster())
        if (s.strategy_id == id) return &s;
    return nullptr;
}

} // namespace

// ---- set-up ----

void SelectDeckManager::awake() {
    armTip = require("ArmTip").get<ArmTip>();
    stageTip = require("StageTip").get<StageTip>();
    deckSelector = require("DeckSelector").get<DeckSelector>();
    if (!armTip || !stageTip || !deckSelector)
        throw std::runtime_error(
            "SelectDeckManager: ArmTip, StageTip and DeckSelector need their components");
    // Must be set before start refreshes the selector, or the first choice would reach nobody.
    deckSelector->onChoose = [this](int slot) { SetStrategy(slot); };
    deckInfo = &require("DeckInfo");
    percentText = &eng::textOf(require("Rate/PercentText"));
    plusPowerText = &eng::textOf(require("Rate/PlusPowerText"));
    effectIcon = &eng::imageOf(require("Rate/EffectIcon"));
    goAdventure = &eng::buttonOf(require("GoAdventure"));
    restButton = &require("RestButton");
    Lecture = &require("Lecture");
    BackGround = &eng::imageOf(require("BackGround"));
    tweetButton = require("TweetButton").get<StandbyTweetButton>();
    // The tweet button is optional. Its callback recomputes the rate, because SetBattleLogic reads
    // the tweet bonus afresh from the database.
    if (tweetButton) tweetButton->onRateChanged = [this] { SetBattleLogic(); };

    goAdventure->addListener([this] { OnClick(); });
    eng::buttonOf(*restButton).addListener([this] { OnRest(); });
    if (auto* b = Lecture->get<eng::Button>()) b->addListener([this] { Lecture->setActive(false); });
}

// ---- panel start ----

void SelectDeckManager::start() {
    tweet_power = static_cast<float>(ZDatabase::ReadEnc(prefkey::Tweet_Arm));
    hp = ZDatabase::ReadEnc(prefkey::User_HP);
    maxHp = ZDatabase::ReadEnc(prefkey::User_MaxHP);
    if (MGHeadder* header = MGHeadder::Of(node())) header->Start();
    HPGauge = &eng::requireInScene(node(), "Canvas/Headder/HP/Gauge");
    // showCost measures the right end of the motivation bar from this width, so it must be taken
    // before the first strategy is chosen.
    baseWidth = HPGauge->find("Volume")->size().x;
    // Creates the cost bar if the gauge lacks one, and keeps it hidden until showCost has a cost
    // to draw.
    costVolume().setActive(false);

    stage_id = ZDatabase::ReadEnc(prefkey::User_ActiveStage);
    if (AssetLoader::readAssetBundleAssetBundle("worldasset")) {
        // The world number is the stage id without its last four digits: 10204 gives "world_1".
        // loadStage picks its table the same way.
        BackGround->setSprite("@worldasset/world_" + std::to_string(stage_id / 10000));
        BackGround->setNativeSize();
    }
    loadStage();
    loadArm();
    if (tweetButton) tweetButton->tweetString = ArmAnimation::ShareText(arm.title, stage.title);
    loadDeck();
    deckSelector->selectDeckId = 0;
    // Comes last because choosing a slot computes the rate from the weapon, stage and deck loaded
    // above.
    deckSelector->RefreshDeck();

    if (ZDatabase::ReadEnc(prefkey::User_Tutorial) == 2) tellStory(1006);
    // Resting is unlocked once, at the first start with motivation of 40 or less. The stored flag
    // makes later starts skip this block, so the button is not hidden again and story 1003 is not
    // repeated.
    if (ZDatabase::ReadEnc(prefkey::User_CanRest) != 1) {
        restButton->setActive(false);
        if (hp <= 40) {
            restButton->setActive(true);
            ZDatabase::WriteEnc(prefkey::User_CanRest, 1);
            tellStory(1003);
        }
    }
}

// Both short stories of the panel may be due at once (the second sortie with little motivation
// left); the second one waits for the first to end instead of replacing it.
void SelectDeckManager::tellStory(int storyId) {
    if (!storyLaid_) {
        storyLaid_ = true;
        shell::layMiniStory(game(), storyId);
    } else {
        // One waiting story is enough, as start asks for two at most; 0 means none is waiting.
        queuedStory_ = storyId;
    }
}

void SelectDeckManager::update(float dt) {
    (void)dt;
    if (queuedStory_ == 0) return;
    bool onScreen = game().scenes().isLoaded(MGSceneManager::MiniStoryScene);
    // The wait has two stages: first until the story scene has been seen loaded, then until it is
    // gone. Testing only for its absence would lay the second story before the first had appeared.
    if (!firstStorySeen_) {
        // The first story's scene is built at the end of the frame that asked for it.
        firstStorySeen_ = onScreen;
        return;
    }
    if (onScreen) return;
    shell::layMiniStory(game(), queuedStory_);
    queuedStory_ = 0;
}

void SelectDeckManager::loadStage() {
    StageMasterBase stages;
    stages.LoadMaster(kStagePath + std::to_string(stage_id / 10000));
    auto it = std::find_if(stages.All().begin(), stages.All().end(),
                           [&](const StageMaster& m) { return m.stage_id == stage_id; });
    // An unknown stage leaves stage, stageWeak and the stage tip as they were, and start carries
    // on.
    if (it == stages.All().end()) {
        game().log().warning("SelectDeckManager: no stage " + std::to_string(stage_id) + " in its table");
        return;
    }
    stage = *it;
    stageWeak.difficult = stage.difficult;
    // weak and weakRate are parallel lists: entry n of one belongs to entry n of the other, so
    // both must keep the same order.
    stageWeak.weak = {stage.weakType1, stage.weakType2, stage.weakType3, stage.weakType4, stage.weakType5};
    stageWeak.weakRate = {static_cast<float>(stage.weakTypeRate1), static_cast<float>(stage.weakTypeRate2),
                          static_cast<float>(stage.weakTypeRate3), static_cast<float>(stage.weakTypeRate4),
                          static_cast<float>(stage.weakTypeRate5)};

    // A stage without a record of the player's own is shown with five zero weaknesses and rank 0.
    std::vector<int> weaks(5, 0);
    int rank = 0;
    for (const UserStage& r : DataService::of(game()).Read<UserStage>()) {
        if (r.StageId != stage_id) continue;
        weaks = {r.WeakType1, r.WeakType2, r.WeakType3, r.WeakType4, r.WeakType5};
        rank = r.Rank;
        break;
    }
    stageTip->SetStageTip(stage_id, StageTip::titleOf(stage_id, stage.title), weaks, rank);
}

void SelectDeckManager::loadArm() {
    arm_id = ZDatabase::ReadEnc(prefkey::Active_Arm);
    const ArmMaster* row = nullptr;
    for (const ArmMaster& a : StaticMasterLoader::GetArmMaster())
        if (a.arm_id == arm_id) row = &a;
    // Without a master row the weapon tip is not filled and arm keeps its earlier values.
    if (!row) {
        game().log().warning("SelectDeckManager: Active_Arm " + std::to_string(arm_id) + " is no weapon");
        return;
    }
    arm = *row;
    for (const UserWeapon& w : DataService::of(game()).Read<UserWeapon>())
        if (w.ArmId == arm_id) {
            armLv = w.Lv;
            break;
        }
    // The tip takes 0-based numbers: weak type 3 is passed as 2, and an arm_id ending in 05 as 4.
    armTip->SetArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, armLv);
}

void SelectDeckManager::loadDeck() {
    for (const UserDeck& d : DataService::of(game()).Read<UserDeck>()) {
        // Keeps the index inside strategyDeck, which is used from 1 to 5, while the selector
        // counts from 0: row 3 fills strategyDeck[3] and selector slot 2.
        if (d.ID < 1 || d.ID > 5) continue;
        strategyDeck[d.ID] = d.StrategyId;
        if (const StrategyMaster* s = findStrategy(d.StrategyId)) deckSelector->SetStrategyInfo(d.ID - 1, *s);
    }
}

// ---- choosing a strategy ----

std::string SelectDeckManager::CostText(int cost) {
    // Only a gain needs its sign added, as a negative number brings its own: 10 gives "+10pt", -30
    // gives "-30pt" and 0 gives "0pt".
    return std::string("やるき") + (cost >= 1 ? "+" : "") + std::to_string(cost) + "pt";
}

void SelectDeckManager::SetStrategy(int d) {
    // firstSelect is still 0 for the choice that start makes itself, so opening the panel plays no
    // tap sound.
    if (firstSelect != 0) shell::playEffect(game(), "s_4");
    firstSelect = 1;
    if (StaticMasterLoader::GetStrategyMaster().empty()) return;
    // Remembered for the tutorial, where ChangeAttackScene lets only slot 2 depart.
    isSecondDeck = d == 2;
    // The range test comes first, so an odd slot number never indexes strategyDeck.
    const StrategyMaster* s = d >= 1 && d <= 5 ? findStrategy(strategyDeck[d]) : nullptr;
    if (!s) return;
    selectStrategy = *s;
    eng::textOf(*deckInfo->find("Title")).setText(s->title);
    eng::textOf(*deckInfo->find("Description")).setText(s->text);
    eng::textOf(*deckInfo->find("Cost")).setText(CostText(s->cost));
    showCost(*s);
    // Spending exactly everything is allowed: motivation 30 with cost -30 leaves 0 and the button
    // stays active.
    showStartButton(hp + s->cost >= 0);
    SetBattleLogic();
}

eng::Node& SelectDeckManager::costVolume() {
    // Looking the bar up by name first makes repeated calls return the same node instead of adding
    // more.
    if (eng::Node* n = HPGauge->find("CostVolume")) return *n;
    // The header's gauge has no cost bar of its own: add one right above the motivation bar.
    eng::Node* volume = HPGauge->find("Volume");
    eng::Node* n = HPGauge->createChild("CostVolume");
    n->setAnchor(volume->anchor());
    n->setPivot({0, volume->pivot().y});
    n->setLocalPosition(volume->localPosition());
    n->setSize(0, volume->size().y);
    n->setColor({1, 0.27f, 0.35f, 0.85f});
    n->add<eng::Image>()->setSprite("UI/white");
    // Placed directly after the motivation bar among its siblings so that it is drawn over it.
    n->setSiblingIndex(volume->siblingIndex() + 1);
    return *n;
}

void SelectDeckManager::showCost(const StrategyMaster& s) {
    eng::Node& cost = costVolume();
    eng::Node* frame = HPGauge->find("Frame");
    eng::Node* volume = HPGauge->find("Volume");
    cost.setActive(true);
    // Costs are negative, hence the minus sign. With a frame 200 wide and maxHp 100, cost -30
    // gives 60, while a gain of 20 gives -40 and is clamped to 0 below. The casts avoid integer
    // division.
    float width = frame->size().x * (-static_cast<float>(s.cost) / static_cast<float>(maxHp));
    // A strategy that gives motivation back has nothing to take off the bar.
    width = std::max(0.0f, width);
    // Left edge of the motivation bar whatever its pivot: position 100, pivot 0.5 and width 200
    // give 0.
    float volumeLeft = volume->localPosition().x - volume->pivot().x * baseWidth;
    eng::Vec3 p = cost.localPosition();
    cost.setSize(width, cost.size().y);
    // Lines up the right ends of both bars, so the piece to be spent covers the end of the
    // motivation bar. With left edge 0, baseWidth 150 and width 60 it spans 90 to 150.
    cost.setLocalPosition(volumeLeft + baseWidth - width + cost.pivot().x * width, p.y, p.z);
    // When the strategy would use up everything, the whole motivation bar blinks in place of a
    // separate cost piece.
    if (hp + s.cost <= 0) {
        // The fade loops without end, so the flag keeps further choices from starting another on
        // top of it.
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

void SelectDeckManager::showStartButton(bool enough) {
    eng::Image* img = goAdventure->node().get<eng::Image>();
    eng::Text& text = eng::textOf(*goAdventure->node().find("Text"));
    goAdventure->interactable = enough;
    if (img) img->setSprite(enough ? buttonRed : buttonGray);
    text.setText(enough ? "侵略開始！" : "やる気がたりない...");
    text.outlineColor = enough ? kRedOutline : kGrayOutline;
    text.textColor = enough ? eng::Color{1, 1, 1, 1} : eng::Color{1, 1, 1, 0.6f};
}

// ---- the success rate ----

void SelectDeckManager::SetBattleLogic() {
    // Read again on each call because the bonus can change while the panel is open.
    tweet_power = static_cast<float>(ZDatabase::ReadEnc(prefkey::Tweet_Arm));
    int tutorial = ZDatabase::ReadEnc(prefkey::User_Tutorial);
    StrategyLogic::Rate rate =
        StrategyLogic::SuccessRate(arm.attack, arm.weakType, arm.weakValue, armLv, stageWeak,
                                   selectStrategy.effectType, selectStrategy.value, tweet_power, tutorial);
    // Kept for departure, when it is stored as Battle_Power; the label below shows the base rate
    // and the plus part has its own text.
    percent = rate.percent;
    percentText->setText(StrategyLogic::PercentText(rate.base));
    eng::Vec3 p = percentText->node().localPosition();
    // With no bonus to show, the percentage moves to x 240; otherwise it sits further left, at
    // 146.7, beside the bonus text and arrow.
    if (!StrategyLogic::ShowsPlus(rate.plus)) {
        plusPowerText->node().setActive(false);
        effectIcon->node().setActive(false);
        percentText->node().setLocalPosition(240.0f, 296.6f, p.z);
        return;
    }
    plusPowerText->node().setActive(true);
    effectIcon->node().setActive(true);
    percentText->node().setLocalPosition(146.7f, 296.6f, p.z);
    plusPowerText->setText(StrategyLogic::PlusText(rate.plus));
    effectIcon->setSprite(rate.plus > 0 ? "up_icon" : "down_icon");
}

// ---- starting the sortie ----

int SelectDeckManager::SortieMinutes(int strategyId, int stageId) {
    // Tested before the strategy, so early stages take one minute whichever is chosen: 4002 takes
    // 1 minute on stage 10204 but 9 on 10205.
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

std::int64_t SelectDeckManager::SortieLength(int tutorial, int strategyId, int stageId) {
    // Up to tutorial step 2 a sortie lasts 30 seconds regardless of stage and strategy. Afterwards
    // 4001 on stage 10301 takes 6 * 60 = 360 seconds, in clock ticks.
    if (tutorial <= 2) return 30 * eng::kTicksPerSecond;
    return SortieMinutes(strategyId, stageId) * 60 * eng::kTicksPerSecond;
}

std::int64_t SelectDeckManager::RestLength() {
    return 3 * 60 * eng::kTicksPerSecond;
}

void SelectDeckManager::OnClick() {
    // OnRest shares this flag, so during the short delay before departure neither a second tap nor
    // the other button can start anything.
    if (departing_) return;
    departing_ = true;
    shell::playEffect(game(), "s_1");
    ChangeAttackScene();
}

void SelectDeckManager::ChangeAttackScene() {
    steps().wait(0.1f).then([this] {
        // Uses up the tweet bonus. percent was worked out earlier and still contains it.
        ZDatabase::WriteEnc(prefkey::Tweet_Arm, 0);
        int t = ZDatabase::ReadEnc(prefkey::User_Tutorial);
        if (t == 2 && !isSecondDeck) {
            ShowLecture();
            // The player stays on the panel after the lecture, so the buttons must react again.
            departing_ = false;
            return;
        }
        // One end time serves both Battle_FinishTime and the notification, so the two agree.
        std::int64_t end =
            game().clock().localTicks() + SortieLength(t, selectStrategy.strategy_id, stage_id);
        SaveAction departure;
        ZDatabase::WriteEnc(prefkey::isRest, 0);
        ZDatabase::WriteEnc(prefkey::Battle_Power, percent);
        ZDatabase::WriteEnc(prefkey::Battle_FinishTime, end);
        ZDatabase::WriteEnc(prefkey::Select_Strategy, selectStrategy.strategy_id);
        ZDatabase::WriteEnc(prefkey::Strategy_Cost_Battle, selectStrategy.cost);
        departure.commit();
        LocalPush::Schedule(game(), end, LocalPush::AttackText(stage.title));
        // Loaded last, once the keys describing the sortie have been written and committed.
        MGSceneManager::LoadMainScene(MGSceneManager::BattleScene);
    });
}

// ---- starting a rest ----

void SelectDeckManager::OnRest() {
    if (departing_) return;
    departing_ = true;
    shell::playEffect(game(), "s_1");
    ChangeRestScene();
}

void SelectDeckManager::ChangeRestScene() {
    steps().wait(0.1f).then([this] {
        SaveAction departure;
        ZDatabase::WriteEnc(prefkey::Tweet_Arm, 0);
        std::int64_t end = game().clock().localTicks() + RestLength();
        // isRest marks this as a rest: power and strategy are 0, and the fixed 70 goes to its own
        // key, apart from the sortie's cost.
        ZDatabase::WriteEnc(prefkey::isRest, 1);
        ZDatabase::WriteEnc(prefkey::Battle_Power, 0);
        ZDatabase::WriteEnc(prefkey::Battle_FinishTime, end);
        ZDatabase::WriteEnc(prefkey::Select_Strategy, 0);
        ZDatabase::WriteEnc(prefkey::Strategy_Cost_Rest, 70);
        departure.commit();
        LocalPush::Schedule(game(), end, LocalPush::RestText());
        MGSceneManager::LoadMainScene(MGSceneManager::BattleScene);
    });
}

// ---- the tutorial lecture ----

void SelectDeckManager::ShowLecture() {
    eng::Node& character = *Lecture->find("LectureCharacter");
    eng::Node& effect = *Lecture->find("LectureEffect");
    // Stops what is left of an earlier lecture, so old and new tweens do not move the same nodes.
    // The effect needs its own kill because its fade is not part of the sequence.
    eng::tween::kill(character);
    eng::tween::kill(effect);
    character.setLocalScale(1.5f, 1.5f, 0);
    Lecture->setActive(true);
    // Restores the opacity that the previous fade took down to 0; the node then stays hidden until
    // the callback shows it.
    effect.setColor({1, 1, 1, 1});
    effect.setActive(false);
    auto seq = eng::tween::sequence(character);
    seq->append(eng::tween::scaleTo(character, {0.8f, 0.8f, 0}, 0.4f));
    // Runs once the character has shrunk from 1.5 to 0.8. The fade started here plays alongside
    // the shake appended next.
    seq->appendCallback([&effect, g = &game()] {
        shell::playEffect(*g, "s_11");
        effect.setActive(true);
        eng::tween::fadeTo(effect, 0, 1.5f);
    });
    seq->append(eng::tween::shakePosition(character, 1.0f, 30, 50, 90, true));
}
