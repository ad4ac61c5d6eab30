// The single enemy slot of the battle field (also the boss): its picture, hit points and bars,
// the damage flicker that lands a hit 30 frames after it strikes, and its attack hops. A boss's
// hit points are mirrored into BossHP on every change so that a restarted sortie continues.
//
//   {"name": "Enemy", "image": {...}, "animator": {}, "components": [{"type": "BattleEnemy",
//     "params": {"bossHP": "Canvas/BattleView/HUD/BossHP", "bossGauge":
//     "Canvas/BattleView/HUD/BossHP/Gauge"}}],
//    "children": [{"name": "HPFrame"}, {"name": "HP", "image": {...}}, {"name": "AttackEffect", "image":
//    {...}}]}
//
// Its animator states ("EnemyAttackEffect", "BossEnemyAttackEffect", "EnemyDelete",
// "BossEnemyDelete") are defined here unless the layout gives them.
#pragma once

#include "battle/BattleCommon.h"
#include "engine/Component.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class Animator;
class Image;
} // namespace eng

class BattleEnemy : public eng::Component, public battle::MessageReceiver {
  public:
    enum EnemyState { Default = 0, Damage = 1, Attack = 2 };

    void configure(const nlohmann::json& params) override;
    void awake() override;
    void update(float dt) override;
    bool receiveMessage(const std::string& name) override;

    void resetEnemy(int enemyId);
    // 0: 1 point, 1: 2 points, 2: every point left. Lands 30 frames later.
    void startDamage(int damageType);
    void startAttack();
    void startCriticalAttack();
    void finishEffectAnimation();
    // The boss falls at once (bound to a developer gesture in the battle scene).
    void deadEnemy();
    void setHPGauge();

    // The enemy's animator: switched off, it plays no state.
    void setAnimatorOn(bool on);
    bool animatorOn() const;
    void playState(const std::string& name);
    // Shows or hides the small bar over an ordinary enemy (child "HP" and its frame).
    void showSmallBar(bool show);

    // The battle screen's hooks: the critical attack's jump has landed; the boss has fallen.
    std::function<void()> onCriticalJumpLanded;
    std::function<void()> onBossDefeated;
    EnemyState _state = Default;
    eng::Image* image = nullptr;
    eng::Image* gauge = nullptr;
    eng::Node* bossHP = nullptr;
    eng::Image* bossGauge = nullptr;
    eng::Image* attackEffect = nullptr;
    eng::Animator* animator = nullptr;
    int damageType = 0;
    bool isBoss = false;
    int hp = 0;
    int hpMax = 0;
    int timeleft = 0;

    // Where the hops land (world units).
    static constexpr float kAttackX = 1.8f, kAttackY = 1.25f;

  private:
    void defineStates();
    void scaleBars(float ratio);
    void recordMet(int enemyId);
    std::string bossHPPath_ = "Canvas/BattleView/HUD/BossHP";
    std::string bossGaugePath_ = "Canvas/BattleView/HUD/BossHP/Gauge";
    std::string gaugePath_ = "HP";
    std::string gaugeFramePath_ = "HPFrame";
    std::string attackEffectPath_ = "AttackEffect";
};
