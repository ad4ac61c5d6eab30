/*
 * Runs the enemy's looks, hit points and attacks. startDamage only begins a flicker; update counts
 * its frames and on the thirtieth subtracts the points, stores them for a boss and rescales both
 * bars. An attack is a chain of callbacks: a hop, then on landing either the burst, hidden again
 * after 1.5 s, or the onCriticalJumpLanded hook. awake must have found the nodes first. resetEnemy
 * undoes the last fade and bar scaling but leaves hp, hpMax and isBoss as they are.
 */
#include "battle/BattleEnemy.h"

#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "persistence/DataService.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/SystemBase.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
const eng::Color kHitRed{0.8f, 0, 0, 1};
} // namespace

void BattleEnemy::configure(const nlohmann::json& params) {
    bossHPPath_ = params.value("bossHP", bossHPPath_);
    bossGaugePath_ = params.value("bossGauge", bossGaugePath_);
    gaugePath_ = params.value("gauge", gaugePath_);
    gaugeFramePath_ = params.value("gaugeFrame", gaugeFramePath_);
    attackEffectPath_ = params.value("attackEffect", attackEffectPath_);
}

void BattleEnemy::awake() {
    image = node().get<eng::Image>();
    if (!image) throw std::runtime_error("BattleEnemy: " + node().path() + " has no image");
    gauge = require(gaugePath_).get<eng::Image>();
    attackEffect = require(attackEffectPath_).get<eng::Image>();
    bossHP = &eng::requireInScene(node(), bossHPPath_);
    bossGauge = eng::requireInScene(node(), bossGaugePath_).get<eng::Image>();
    if (!gauge || !attackEffect || !bossGauge)
        throw std::runtime_error("BattleEnemy: " + node().path() + ": bars and effect need images");
    animator = node().get<eng::Animator>();
    // Added when the layout has none, so that the states below have an animator to be defined on.
    if (!animator) animator = node().add<eng::Animator>();
    defineStates();
}

// The enemy's motions: the attack burst over the party, and the two ways of fading out.
void BattleEnemy::defineStates() {
    eng::Node* fx = &attackEffect->node();
    auto burst = [fx](float size) {
        return [fx, size](eng::Node& enemy) {
            // The burst starts at half size, is full after 0.25 s, begins to fade at 0.8 s and is
            // gone at 1.4 s, just before startAttack's 1.5 s timer hides it. A longer fade needs a
            // longer timer.
            fx->setLocalScale(size * 0.5f, size * 0.5f, 1);
            fx->setAlpha(1);
            eng::tween::scaleTo(*fx, {size, size, 1}, 0.25f)->setEase(eng::Ease::OutBack);
            eng::tween::fadeTo(*fx, 0, 0.6f)->setDelay(0.8f);
            eng::tween::punchScale(enemy, {0.25f, -0.15f, 0}, 0.4f, 6, 1);
        };
    };
    if (!animator->has("EnemyAttackEffect")) animator->define("EnemyAttackEffect", burst(1.0f));
    if (!animator->has("BossEnemyAttackEffect")) animator->define("BossEnemyAttackEffect", burst(1.6f));
    // A beaten enemy fades out whole: its picture and what hangs on it (the small bar and its
    // frame), which stay hidden until the next enemy is set up.
    if (!animator->has("EnemyDelete"))
        animator->define("EnemyDelete", [](eng::Node& enemy) {
            eng::tween::groupFadeTo(enemy, 0, 0.8f)->setEase(eng::Ease::InOutFlash, 5);
        });
    if (!animator->has("BossEnemyDelete"))
        animator->define("BossEnemyDelete", [](eng::Node& enemy) {
            eng::tween::punchPosition(enemy, {24, 6, 0}, 1.6f, 24, 1);
            eng::tween::groupFadeTo(enemy, 0, 1.6f)->setEase(eng::Ease::InOutFlash, 9);
        });
}

void BattleEnemy::setAnimatorOn(bool on) {
    animator->setEnabled(on);
}

bool BattleEnemy::animatorOn() const {
    return animator->enabled();
}

void BattleEnemy::playState(const std::string& name) {
    if (animator->enabled()) animator->play(name);
}

void BattleEnemy::showSmallBar(bool show) {
    gauge->node().setActive(show);
    if (eng::Node* frame = find(gaugeFramePath_)) frame->setActive(show);
}

void BattleEnemy::resetEnemy(int enemyId) {
    _state = Default;
    image->setSprite("Enemy/enemy_" + std::to_string(enemyId));
    image->setNativeSize();
    node().setColor(eng::Color::white());
    node().setGroupAlpha(1); // back from the last one's fade-out
    // The bars show hit points by their x scale, so 1 is a full bar.
    gauge->node().setLocalScale(1, 1, 1);
    bossGauge->node().setLocalScale(1, 1, 1);
    showSmallBar(false);
    bossHP->setActive(false);
    recordMet(enemyId);
}

// The collection lists every enemy met once.
void BattleEnemy::recordMet(int enemyId) {
    DataService* ds = DataService::find(game());
    // With no service, or one that is not open, the meeting goes unrecorded and the battle carries
    // on.
    if (!ds || !ds->isOpen()) return;
    std::vector<UserEnemy> met = ds->read<UserEnemy>();
    if (std::any_of(met.begin(), met.end(), [&](const UserEnemy& e) { return e.EnemyId == enemyId; })) return;
    UserEnemy row;
    row.EnemyId = enemyId;
    ds->insert(row);
}

// A call during a running flicker replaces the pending hit: the type is overwritten and the count
// begins again, so only the later hit costs points.
void BattleEnemy::startDamage(int type) {
    shell::playEffect(game(), "s_11");
    damageType = type;
    _state = Damage;
    timeleft = 0;
}

void BattleEnemy::update(float) {
    if (_state != Damage) return;
    // Red at 0, 10 and 20, white at 5, 15 and 25; the count is in updates, whatever their length.
    if (timeleft % 10 == 5)
        node().setColor(eng::Color::white());
    else if (timeleft % 10 == 0)
        node().setColor(kHitRed);
    ++timeleft;
    // The count starts at 0 and has just been raised, so the thirtieth update is the first to
    // pass.
    if (timeleft < 30) return;
    _state = Default;
    timeleft = 0;
    node().setColor(eng::Color::white());
    if (damageType == 2)
        hp = 0;
    else if (damageType == 1)
        hp -= 2;
    else
        hp -= 1;
    if (isBoss) StoredValues::of(game()).writeEnc(prefkey::BossHP_Resume, hp);
    damageType = 0;
    // With hp 5 of 10, a type 1 hit leaves 3 and a ratio of 0.3. Without the casts, integer
    // division would give 0; an hpMax of 0 gives an empty bar instead of a division by zero.
    scaleBars(hpMax != 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0.0f);
}

void BattleEnemy::scaleBars(float ratio) {
    eng::tween::scaleXTo(gauge->node(), ratio, 0.3f)->setEase(eng::Ease::Linear);
    eng::tween::scaleXTo(bossGauge->node(), ratio, 0.3f)->setEase(eng::Ease::Linear);
}

// Brings the boss bar to the current hp without a hit; the small bar keeps its scale.
void BattleEnemy::setHPGauge() {
    float ratio = hpMax != 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0.0f;
    eng::tween::scaleXTo(bossGauge->node(), ratio, 0.3f)->setEase(eng::Ease::Linear);
}

void BattleEnemy::startAttack() {
    _state = Attack;
    timeleft = 0;
    auto t = eng::tween::jumpTo(node(), {kAttackX, kAttackY, 0}, 0.5f, 1, 0.5f);
    t->onComplete([this] {
        attackEffect->node().setActive(true);
        // Must come before playState, which ignores the request while the animator is off.
        // finishEffectAnimation switches it off again.
        setAnimatorOn(true);
        playState(isBoss ? "BossEnemyAttackEffect" : "EnemyAttackEffect");
        after(1.5f, [this] { finishEffectAnimation(); });
    });
}

// Makes the same hop as startAttack but leaves _state alone and plays no burst; what follows the
// landing is up to the hook.
void BattleEnemy::startCriticalAttack() {
    auto t = eng::tween::jumpTo(node(), {kAttackX, kAttackY, 0}, 0.5f, 1, 0.5f);
    t->onComplete([this] {
        if (onCriticalJumpLanded) onCriticalJumpLanded();
    });
}

void BattleEnemy::finishEffectAnimation() {
    setAnimatorOn(false);
    attackEffect->node().setActive(false);
}

// Skips the flicker: hp and the stored value are 0 before onBossDefeated runs, while the bars
// still take 0.3 s to shrink.
void BattleEnemy::deadEnemy() {
    hp = 0;
    StoredValues::of(game()).writeEnc(prefkey::BossHP_Resume, 0);
    eng::tween::scaleXTo(gauge->node(), 0, 0.3f)->setEase(eng::Ease::Linear);
    eng::tween::scaleXTo(bossGauge->node(), 0, 0.3f)->setEase(eng::Ease::Linear);
    if (onBossDefeated) onBossDefeated();
}

bool BattleEnemy::receiveMessage(const std::string& name) {
    // False lets sendMessage log its warning if no other receiver takes the name.
    if (name != "DeadEnemy") return false;
    deadEnemy();
    return true;
}
