/*
 * Draws one party member from a state variable: update picks the sprite or tint for each state,
 * while tweens started by the other methods move the node and its shadow. A flinch or a fall sets
 * Damage, which flickers the colour until the punch tween completes and its callback chooses the
 * next state. Landings and falls are reported through hooks, when these are set. awake must have
 * found the image and the reaction node before the other methods are used.
 */
#include "battle/BattleCharacter.h"

#include "battle/BattleCommon.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

#include <nlohmann/json.hpp>

namespace {
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kHitGrey{0.4f, 0.4f, 0.4f, 1};
// The party's wedge: member 1 in front, members 0 and 2 behind it above and below, far enough
// apart that the three stand as a formation (a world unit is 100 canvas pixels here).
constexpr float kLineY[3] = {1.9f, 0.85f, -0.2f};         // world units
constexpr float kShadowY[3] = {109.0f, -122.0f, -353.0f}; // local pixels, under the feet
constexpr float kShadowX[3] = {-568.0f, -293.0f, -568.0f};
constexpr float kHomeX[3] = {-2.6f, -1.35f, -2.6f};
// Keeps the table lookups in range: -1 reads entry 0 and 7 reads entry 2.
int clampIndex(int chara) {
    return chara < 0 ? 0 : chara > 2 ? 2 : chara;
}
} // namespace

eng::Vec3 BattleCharacter::homeOf(int chara) {
    int i = clampIndex(chara);
    return {kHomeX[i], kLineY[i], 0};
}

eng::Vec3 BattleCharacter::shadowHomeOf(int chara) {
    int i = clampIndex(chara);
    return {kShadowX[i], kShadowY[i], 0};
}

void BattleCharacter::configure(const nlohmann::json& params) {
    if (params.contains("picture")) {
        std::string p = "Party/" + params["picture"].get<std::string>() + "_";
        sprite = {p + "stand", p + "walk1", p + "walk2", p + "walk3", p + "walk4", p + "win", p + "down"};
    }
    // Read after "picture", so this list overrides the derived names from the front; a shorter
    // list leaves the remaining entries as they were.
    if (params.contains("sprites"))
        for (size_t i = 0; i < sprite.size() && i < params["sprites"].size(); ++i)
            sprite[i] = params["sprites"][i].get<std::string>();
    index_ = params.value("index", index_);
    shadowPath_ = params.value("shadow", shadowPath_);
    reactionPath_ = params.value("reaction", reactionPath_);
}

void BattleCharacter::awake() {
    image = node().get<eng::Image>();
    if (!image) throw std::runtime_error("BattleCharacter: " + node().path() + " has no image");
    reaction = &require(reactionPath_);
    // An empty path means no shadow, and the jumps then move the body alone.
    if (!shadowPath_.empty()) shadow = &eng::requireInScene(node(), shadowPath_);
}

void BattleCharacter::show(const std::string& key) {
    if (image->sprite() != key) image->setSprite(key);
}

void BattleCharacter::update(float dt) {
    switch (state) {
    case Stand:
        show(sprite[0]);
        break;
    case Walk:
        timeleft -= dt;
        if (timeleft <= 0) {
            show(sprite[static_cast<size_t>(walkCount)]);
            // Cycles 1, 2, 3, 4, 1, the walking entries of sprite; entry 0 is the standing picture
            // and must stay out of the loop.
            walkCount = walkCount >= 4 ? 1 : walkCount + 1;
            timeleft = 0.2f;
        }
        break;
    case Win:
        show(sprite[5]);
        break;
    case Rest:
        show(sprite[6]);
        break;
    case Damage:
        // Counts updates, not seconds: grey at 0, 10 and 20, white at 5, 15 and 25, so each tint
        // holds for five updates.
        if (damageTime % 10 == 5)
            node().setColor(kWhite);
        else if (damageTime % 10 == 0)
            node().setColor(kHitGrey);
        ++damageTime;
        break;
    case Dead:
        if (image->sprite() != sprite[6]) {
            image->setSprite(sprite[6]);
            image->setNativeSize();
        }
        break;
    }
}

void BattleCharacter::tapCharacter(int chara, float speed) {
    auto seq = eng::tween::sequence(node());
    seq->append(eng::tween::jumpTo(node(), homeOf(chara), 0.5f, 1, speed));
    if (!shadow) return;
    // Joined to the jump with the same duration, so both arrive together; the shadow slides
    // without the hop.
    auto follow = eng::tween::localMoveTo(*shadow, shadowHomeOf(chara), speed);
    follow->setEase(eng::Ease::Linear);
    seq->join(follow);
}

void BattleCharacter::attachCharacter(int chara, bool critical) {
    int i = clampIndex(chara);
    auto seq = eng::tween::sequence(node());
    auto jump = eng::tween::jumpTo(node(), {-1.0f, kLineY[i], 0}, i == 0 ? 0.2f : 0.5f, 1, 0.5f);
    // The hook is copied when the jump begins, so replacing onAttackLanded in mid-air does not
    // affect this jump. chara is passed on as given, not clamped.
    jump->onComplete([landed = onAttackLanded, chara, critical] {
        if (landed) landed(chara, critical);
    });
    seq->append(jump);
    if (!shadow) return;
    auto follow = eng::tween::localMoveTo(*shadow, {-210.0f, kShadowY[i], 0}, 0.5f);
    follow->setEase(eng::Ease::Linear);
    seq->join(follow);
}

void BattleCharacter::punch(std::function<void()> done) {
    auto t = eng::tween::punchPosition(node(), {20, 0, 0}, 0.5f, 10, 1);
    t->setEase(eng::Ease::InOutFlash);
    t->onComplete(std::move(done));
}

void BattleCharacter::damageCharacter(int) {
    state = Damage;
    // Clearing damageTime makes the next hit start on grey again, and white undoes whichever tint
    // the flicker stopped on.
    punch([this] {
        state = Stand;
        damageTime = 0;
        node().setColor(kWhite);
    });
}

void BattleCharacter::faintCharacter(int) {
    state = Damage;
    punch([this] {
        state = Dead;
        eng::Vec3 p = node().localPosition();
        // The drop is relative: a member at local y 40 ends at -50. State and position are both
        // final before onFallen runs.
        node().setLocalPosition(p.x, p.y - 90, p.z);
        damageTime = 0;
        node().setColor(kWhite);
        if (onFallen) onFallen();
    });
}

void BattleCharacter::showReaction() {
    reaction->setActive(true);
    after(5.0f, [this] { hiddenReaction(); });
}

void BattleCharacter::hiddenReaction() {
    reaction->setActive(false);
}
