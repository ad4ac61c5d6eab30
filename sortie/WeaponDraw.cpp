/*
 * Runs the weapon draw from scene start to the hand-over to deck selection or battle. start picks
 * the way in from the stored SceneState: a fresh draw goes through loadMaster, setArm and
 * setResult and then waits for startAnimation, while a stored one is rebuilt by setResultArm and
 * shown at once. The drawn weapon lives in arm and pickUpArmId, which the cards, the result texts
 * and the share text all use. It enters the save at the tap, not at the draw. SceneState moves
 * from 1 to 2 at the tap and to 3 on the way to the deck.
 */
#include "sortie/WeaponDraw.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Random.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/DataService.h"
#include "persistence/SaveAction.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "shell/SystemBase.h"
#include "social/ShareFlow.h"
#include "sortie/StandbyScenery.h"
#include "sortie/WeaponCard.h"

#include <algorithm>
#include <stdexcept>

// ---- index ----
// set-up and screen start · loading the tables · the draw · the reveal · the result panel ·
// leaving the result · the first tutorial sortie · sharing the weapon

namespace {

constexpr const char* kStagePath = "Master/StageMaster/stage_master_";

} // namespace

// ---- set-up and screen start ----

void WeaponDraw::awake() {
    armTip = require("ArmTip").get<WeaponCard>();
    resultArmTip = require("Result/ArmTip").get<WeaponCard>();
    // require finds the nodes, but get may still return null, and the later methods use both cards
    // without a check.
    if (!armTip || !resultArmTip)
        throw std::runtime_error("ArmAnimation: the cards need the ArmTip component");
    newIcon = &require("Result/NewIcon");
    gacha = &eng::imageOf(require("Machine"));
    WeaponDrawResult = &require("Result");
    shareButton = &require("Result/TweetButton");
    nextButton = &eng::buttonOf(require("Result/NextButton"));
    deckManager = &eng::requireInScene(node(), "Canvas/Deck");
    scenery = eng::requireInScene(node(), "Canvas/Scenery").get<StandbyScenery>();

    armAnimation = node().get<eng::Animator>();
    if (!armAnimation) armAnimation = node().add<eng::Animator>();
    // The clip has to be defined before startAnimation plays it by name. The animator stays
    // disabled until that tap.
    defineReveal();
    armAnimation->setEnabled(false);

    eng::buttonOf(require("TapArea")).addListener([this] { startAnimation(); });
    nextButton->addListener([this] { onClick(); });
    eng::buttonOf(*shareButton).addListener([this] { twitterPostArm(); });
}

void WeaponDraw::start() {
    dialog = DialogView::of(node());
    int s = StoredValues::of(game()).readEnc(prefkey::SceneState);
    shell::playMusic(game(), "b_2");
    if (s == 3) {
        nextScene();
        return;
    }
    if (s == 2) {
        loadMaster();
        // setResultArm fills arm and both cards, so setResult may run only after it has succeeded.
        if (setResultArm()) {
            setResult();
            showResult();
            return;
        }
        // The stored weapon is unknown (a damaged save): draw anew, as for a fresh entry.
        game().log().warning("ArmAnimation: Active_Arm has no weapon record; drawing again");
    }
    loadMaster();
    // The draw's entry and a rank rise of the tutorial: one commit.
    SaveAction entry(game());
    // State 1 means drawn but not revealed. Leaving the app now loses nothing but the pick: the
    // next start finds neither 2 nor 3 and draws again.
    StoredValues::of(game()).writeEnc(prefkey::SceneState, 1);
    // The rank is raised before setArm reads it, so this very draw already uses the new rank.
    // Moving the step on from 8 to 9 or from 6 to 7 keeps the rise and its story from being
    // repeated on the next entry; step 1 stays as it is, and its story is laid again on each fresh
    // entry.
    switch (StoredValues::of(game()).readEnc(prefkey::User_Tutorial)) {
    case 8:
        StoredValues::of(game()).writeEnc(prefkey::User_Tutorial, 9);
        shell::layMiniStory(game(), 1010);
        StoredValues::of(game()).writeEnc(prefkey::User_Rank, 3);
        break;
    case 6:
        StoredValues::of(game()).writeEnc(prefkey::User_Tutorial, 7);
        shell::layMiniStory(game(), 1008);
        StoredValues::of(game()).writeEnc(prefkey::User_Rank, 2);
        break;
    case 1:
        shell::layMiniStory(game(), 1001);
        break;
    default:
        break;
    }
    entry.commit();
    // setResult reads arm and the result card's rarity, which setArm fills, so the order matters.
    setArm();
    setResult();
    nextButton->interactable = true;
}

// ---- loading the tables ----

void WeaponDraw::loadMaster() {
    GachaTable pool;
    pool.loadMaster(game(), "Master/gacha_master");
    gachaMasterList = pool.all();

    int stage = StoredValues::of(game()).readEnc(prefkey::User_ActiveStage);
    StageTable stages;
    // The stage number divided by 10000 selects the table file: stage 20013 is looked up in
    // "stage_master_2".
    stages.loadMaster(game(), kStagePath + std::to_string(stage / 10000));
    auto it = std::find_if(stages.all().begin(), stages.all().end(),
                           [&](const StageMaster& m) { return m.stage_id == stage; });
    if (it == stages.all().end()) {
        // An empty table has no first row to fall back on, so it has to stop here, before begin()
        // is dereferenced.
        if (stages.all().empty())
            throw std::runtime_error("ArmAnimation: stage table of " + std::to_string(stage) + " is empty");
        game().log().warning("ArmAnimation: no stage " + std::to_string(stage) + " in its table");
        it = stages.all().begin();
    }
    // A copy, because the table is a local that ends with this method; the background and the
    // share text use it later.
    stageMaster = *it;
    if (scenery) scenery->changeScenery(stageMaster.bg);
}

const ArmMaster* WeaponDraw::findArm(int armId) const {
    return SharedTables::of(game()).arm(armId);
}

// ---- the draw ----

int WeaponDraw::drawLevel(int rank, int r) {
    // Of 100 equally likely rolls, rank 2 gets pool 2 in 90 and pool 1 in 10. Rank 3 and above get
    // pool 2 in the 54 rolls from 36 to 89 and pool 1 in the other 46.
    if (rank == 2) return r >= 90 ? 1 : 2;
    if (rank >= 3) return r >= 36 && r < 90 ? 2 : 1;
    return rank;
}

std::vector<int> WeaponDraw::drawCandidates(const std::vector<GachaMaster>& pool, int level) {
    std::vector<int> ids;
    auto collect = [&](int lv) {
        // A weapon with two rows in the same pool enters the list twice and so has twice the
        // chance.
        for (const GachaMaster& g : pool)
            if (g.gacha_level == lv) ids.push_back(g.weapon_id);
    };
    collect(level);
    if (ids.empty() && level != 1) collect(1);
    return ids;
}

WeaponDraw::Pick WeaponDraw::draw(int rank, const std::vector<GachaMaster>& pool, eng::Random& rng) {
    Pick pick;
    pick.level = drawLevel(rank, rng.next(100));
    std::vector<int> candidates = drawCandidates(pool, pick.level);
    // With no candidates armId stays 0, which setArm turns into an exception. level keeps the pool
    // rolled even when the candidates came from pool 1, and setArm needs that for its warning.
    if (!candidates.empty()) pick.armId = candidates[rng.next(static_cast<int>(candidates.size()))];
    return pick;
}

void WeaponDraw::setArm() {
    int rank = StoredValues::of(game()).readEnc(prefkey::User_Rank);
    eng::Random rng = eng::Random::fromTickCount(game().clock());
    Pick pick = draw(rank, gachaMasterList, rng);
    int level = pick.level;
    // The machine's picture follows the player's rank, not the pool rolled, so it doesn't give
    // away the result. Below rank 2 the layout's picture stays.
    if (rank == 2) gacha->setSprite("gacha_rank_2");
    if (rank >= 3) gacha->setSprite("gacha_rank_3");

    // A rank with an empty pool draws from the first pool instead.
    if (std::none_of(gachaMasterList.begin(), gachaMasterList.end(),
                     [&](const GachaMaster& g) { return g.gacha_level == level; }) &&
        level != 1)
        game().log().warning("ArmAnimation: draw pool " + std::to_string(level) + " is empty");
    if (pick.armId == 0) throw std::runtime_error("ArmAnimation: Master/gacha_master has no weapons to draw");
    pickUpArmId = pick.armId;

    const ArmMaster* row = findArm(pickUpArmId);
    if (!row)
        throw std::runtime_error("ArmAnimation: weapon " + std::to_string(pickUpArmId) +
                                 " of Master/gacha_master is not in Master/arm_master");
    arm = *row;
    // Level 0 hides the level text until startAnimation knows the real level. The card counts from
    // 0: arm_id 305 gives 5 - 1 = 4, and a weakType of 3 gives 2.
    armTip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, 0);
    resultArmTip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, 0);
}

// ---- the reveal ----

void WeaponDraw::startAnimation() {
    if (!isAnimationFirst) return;
    // Cleared before anything is stored, so a second tap can't raise the level again.
    isAnimationFirst = false;
    shell::playEffect(game(), "s_1");

    // The weapon's record and the drawn state: one commit.
    SaveAction action(game());
    DataService& db = DataService::of(game());
    auto weapons = db.read<UserWeapon>();
    auto it = std::find_if(weapons.begin(), weapons.end(),
                           [&](const UserWeapon& w) { return w.ArmId == pickUpArmId; });
    int level = 0;
    if (it != weapons.end()) {
        // A weapon at level 19 rises to 20 and one at 20 stays there.
        it->Lv = std::min(it->Lv + 1, kMaxLevel);
        db.update(*it);
        newIcon->setActive(false);
        level = it->Lv;
    } else {
        UserWeapon w;
        w.ArmId = pickUpArmId;
        // The first copy is stored at level 0, so the second one shows "+1". The "new" icon stays
        // visible in this branch.
        w.Lv = 0;
        db.insert(w);
    }
    armTip->setLv(level);
    resultArmTip->setLv(level);

    // The state and Active_Arm belong in the same commit as the weapon's record. After a restart,
    // state 2 makes setResultArm look for exactly this record; if the state were missing, the
    // start would draw once more on top of the weapon already granted.
    StoredValues::of(game()).writeEnc(prefkey::SceneState, 2);
    StoredValues::of(game()).writeEnc(prefkey::Active_Arm, pickUpArmId);
    action.commit();

    armAnimation->setEnabled(true);
    armAnimation->play("Reveal");
    attackSE();
}

void WeaponDraw::attackSE() {
    // The waits add up, so the sounds come at 1.0 s and 3.2 s, when the clip lets the card jump
    // out and turns it over. Changing the clip's times means changing these too.
    steps().wait(1.0f).then([this] { shell::playEffect(game(), "s_20"); }).wait(2.2f).then([this] {
        shell::playEffect(game(), "s_18");
    });
}

// The reveal's clip: the machine rattles, the card jumps out face down with the first hit, turns
// over with the second, and the result panel follows.
void WeaponDraw::defineReveal() {
    armAnimation->define("Reveal", [this](eng::Node& panel) {
        eng::Node& machine = require("Machine");
        eng::Node& card = require("ArmTip");
        // Cover, flash and hint are optional, so each use below checks for null; the machine and
        // the card must exist.
        eng::Node* cover = card.find("Cover");
        eng::Node* flash = find("Flash");
        eng::Node* hint = find("TapText");
        if (hint) hint->setActive(false);
        card.setActive(true);
        // The card starts small and fully transparent: it is active from the beginning but can't
        // be seen until the callback at 1.0 s.
        card.setLocalScale(0.2f, 0.2f, 1);
        card.setGroupAlpha(0);
        auto seq = eng::tween::sequence(panel);
        seq->insert(0.0f, eng::tween::shakePosition(machine, 1.0f, 24, 18));
        // card refers to the node itself, so capturing it by reference remains valid after this
        // function returns. flash is a local pointer and has to be copied.
        seq->insertCallback(1.0f, [&card, flash] {
            card.setGroupAlpha(1);
            if (flash) {
                flash->setActive(true);
                flash->setAlpha(1);
            }
        });
        if (flash) seq->insert(1.0f, eng::tween::fadeTo(*flash, 0, 0.6f));
        auto pop = eng::tween::scaleTo(card, {1.3f, 1.3f, 1}, 0.45f);
        pop->setEase(eng::Ease::OutBack);
        seq->insert(1.0f, pop);
        seq->insert(1.0f, eng::tween::localMoveTo(card, {0, 340, 0}, 0.6f));
        // Runs from 2.2 s to 2.7 s and so is over before the turn starts to change the scale at
        // 3.0 s.
        seq->insert(2.2f, eng::tween::punchScale(card, {0.12f, 0.12f, 0}, 0.5f, 6, 0.6f));
        // The turn is a squeeze in width: from 1.3 to 0 by 3.2 s, then back to 1.3 by 3.4 s. The
        // cover is taken off at 3.2 s, when the card has no width and the swap can't be seen.
        seq->insert(3.0f, eng::tween::scaleXTo(card, 0.0f, 0.2f));
        seq->insertCallback(3.2f, [cover, flash] {
            if (cover) cover->setActive(false);
            if (flash) {
                flash->setActive(true);
                flash->setAlpha(0.8f);
            }
        });
        seq->insert(3.2f, eng::tween::scaleXTo(card, 1.3f, 0.2f));
        if (flash) seq->insert(3.2f, eng::tween::fadeTo(*flash, 0, 0.5f));
        // The last flash ends at 3.7 s, so the result panel comes up 0.2 s after it.
        seq->insertCallback(3.9f, [this] { showResult(); });
    });
}

// ---- the result panel ----

bool WeaponDraw::setResultArm() {
    // Rebuilds the stored draw without granting anything. On failure only pickUpArmId has changed,
    // and the new draw in start overwrites it.
    pickUpArmId = StoredValues::of(game()).readEnc(prefkey::Active_Arm);
    const ArmMaster* row = findArm(pickUpArmId);
    if (!row) return false;
    auto weapons = DataService::of(game()).read<UserWeapon>();
    auto it = std::find_if(weapons.begin(), weapons.end(),
                           [&](const UserWeapon& w) { return w.ArmId == pickUpArmId; });
    if (it == weapons.end()) return false;
    arm = *row;
    // Level 0 means that the stored draw was the first copy, so the "new" icon stays, as it did at
    // the reveal.
    if (it->Lv != 0) newIcon->setActive(false);
    armTip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, it->Lv);
    resultArmTip->setArmTip(arm.weakType - 1, arm.arm_id % 100 - 1, arm.rarity, it->Lv);
    // The weapon is already in the save, so a tap must not start the reveal and raise its level.
    isAnimationFirst = false;
    return true;
}

std::string WeaponDraw::tweetText(const std::string& title, int tutorial) {
    if (tutorial <= 2) return "<color=#FF9F27>" + title + "</color>をツイッターで自慢する！";
    return "<color=#FF9F27>" + title + "</color>を自慢すると\n<color=#F75148>侵略成功率10%UP！</color>";
}

std::string WeaponDraw::shareText(const std::string& armTitle, const std::string& stageTitle) {
    return "『" + armTitle + "』で" + stageTitle + "の侵略を開始！ #Zarvok ";
}

void WeaponDraw::setResult() {
    // The rarity number comes from the card, so setArmTip must have run on resultArmTip before.
    eng::imageOf(require("Result/Rare")).setSprite("Arm/rarity_big_" + std::to_string(resultArmTip->rare));
    eng::textOf(require("Result/Information/Name")).setText(arm.title);
    eng::textOf(require("Result/Information/Description")).setText(arm.description);
    int tutorial = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
    eng::textOf(require("Result/TweetButton/Text")).setText(tweetText(arm.title, tutorial));
    // The button pulses between its full size and 0.96 without end while the bonus is on offer.
    // The check on tween keeps a second call from starting another loop on the same node;
    // tweetReward stops it.
    if (tutorial > 2 && !tween) {
        tween = eng::tween::scaleTo(*shareButton, {0.96f, 0.96f, 1}, 0.7f);
        tween->setEase(eng::Ease::InOutSine).setLoops(-1, eng::LoopType::Yoyo);
    }
}

void WeaponDraw::showResult() {
    // The tap area covers the whole panel, so it is switched off before the result's buttons are
    // needed.
    if (eng::Node* tap = find("TapArea")) tap->setActive(false);
    WeaponDrawResult->setActive(true);
}

// ---- leaving the result ----

void WeaponDraw::onClick() {
    // Both ways out wait before they act, so without this flag a second tap during the wait would
    // queue another departure.
    if (leaving_) return;
    leaving_ = true;
    shell::playEffect(game(), "s_1");
    if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) == 1) {
        changeAttackScene();
        return;
    }
    // Hidden before the capture so that the share button isn't in the picture.
    shareButton->setActive(false);
    captureScreen();
    nextDeckSelect();
}

void WeaponDraw::nextDeckSelect() {
    // The panel stays up for 0.1 s after the capture was requested, and only then gives way to the
    // deck.
    steps().wait(0.1f).then([this] {
        node().setActive(false);
        deckManager->setActive(true);
        StoredValues::of(game()).writeEnc(prefkey::SceneState, 3);
    });
}

// The way on when the scene starts in state 3. Unlike onClick it takes no capture, and it switches
// to the deck without a wait.
void WeaponDraw::nextScene() {
    shell::playEffect(game(), "s_1");
    if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) == 1) {
        changeAttackScene();
        return;
    }
    node().setActive(false);
    deckManager->setActive(true);
    StoredValues::of(game()).writeEnc(prefkey::SceneState, 3);
}

// ---- the first tutorial sortie ----

void WeaponDraw::changeAttackScene() {
    steps().wait(0.5f).then([this] {
        // The sortie's values go into one commit before the battle scene is loaded, so the save
        // can't hold half of a departure.
        SaveAction departure(game());
        StoredValues::of(game()).writeEnc(prefkey::isRest, 0);
        StoredValues::of(game()).writeEnc(prefkey::Battle_Power, 100);
        // An absolute time on the local clock, 30 seconds from now, rather than a remaining
        // duration.
        StoredValues::of(game()).writeEnc(prefkey::Battle_FinishTime,
                                          game().clock().localTicks() + 30 * eng::kTicksPerSecond);
        StoredValues::of(game()).writeEnc(prefkey::Select_Strategy, 101);
        StoredValues::of(game()).writeEnc(prefkey::Strategy_Cost_Battle, 20);
        departure.commit();
        SceneRouter::loadMainScene(game(), SceneRouter::BattleScene);
    });
}

// ---- sharing the weapon ----

void WeaponDraw::captureScreen() {
    ShareFlow::captureScreen(game());
}

void WeaponDraw::twitterPostArm() {
    // Set before the share starts, so the reward dialog already has its close handler when
    // tweetReward shows it.
    if (dialog) dialog->initDialog([this](int button) { closeRewardedAd(button); });
    shell::playEffect(game(), "s_3");
    // The slot outlives this screen; a handler left behind after a scene change does nothing.
    ShareFlow::callbackMethod(game()) = [this, alive = lifetime()] {
        if (!alive.expired()) tweetReward();
    };
    // Hidden for the capture; post brings the button back half a second later, just before it
    // opens the share.
    shareButton->setActive(false);
    captureScreen();
    post();
}

void WeaponDraw::post() {
    steps().wait(0.5f).then([this] {
        shareButton->setActive(true);
        // The text needs arm and stageMaster, which are filled on both the fresh and the restored
        // path before the button can be seen.
        ShareFlow::twitterShareAction(game(), shareText(arm.title, stageMaster.title),
                                      ShareFlow::imagePath(game()), true);
    });
}

void WeaponDraw::tweetReward() {
    // Each completion counts once: the handler leaves the slot here, and twitterPostArm sets a new
    // one for the next share.
    ShareFlow::callbackMethod(game()) = nullptr;
    game().analytics().event("Tweet_Arm", {{"Type", "A"}});
    // Up to step 3 the share is reported to analytics but brings no bonus and no dialog.
    if (StoredValues::of(game()).readEnc(prefkey::User_Tutorial) <= 3) return;
    // The value is set, not added, so sharing again leaves the bonus at 10.
    StoredValues::of(game()).writeEnc(prefkey::Tweet_Arm, 10);
    eng::textOf(require("Result/TweetButton/Text")).setText("<color=#778899>侵略率10%獲得済み</color>");
    if (tween) {
        tween->kill();
        tween.reset();
        // The pulse may be stopped at any size between 0.96 and 1, so the scale is put back by
        // hand.
        shareButton->setLocalScale(1, 1, 1);
    }
    shell::playEffect(game(), "s_5");
    if (dialog) {
        dialog->setSingleDialog("今回の侵略の<color=#FACC2E>侵略率が10%アップした！</color>", "はい!");
        dialog->show();
    }
}

void WeaponDraw::closeRewardedAd(int button) {
    (void)button;
    shell::playEffect(game(), "s_1");
    if (dialog) dialog->hide();
}
