/*
 * Binds the header's labels and gauge nodes under the scene's Canvas once, then redraws them from
 * the stored player values. found_ records that binding is complete, and showValues() does nothing
 * until then. The add operations write the store first and refresh the display afterwards, so what
 * is drawn follows the store.
 */
#include "shell/HeaderBar.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/SharedTables.h"
#include "persistence/StoredValues.h"

#include <fmt/format.h>

namespace {
constexpr float kHpTextGap = 85;
}

void HeaderBar::start() {
    bindParts();
}

// Repeated calls skip the lookups and just redraw. found_ is set last, so a call that threw for a
// missing node is searched again in full by the next one.
void HeaderBar::bindParts() {
    if (!found_) {
        eng::Scene* scene = node().scene();
        eng::Node* canvas = scene ? scene->find("Canvas") : nullptr;
        if (!canvas) throw std::runtime_error("MGHeadder: the scene has no Canvas");
        auto text = [&](const char* path) {
            eng::Node* n = canvas->find(path);
            if (!n || !n->get<eng::Text>())
                throw std::runtime_error(std::string("MGHeadder: missing text Canvas/") + path);
            return n->get<eng::Text>();
        };
        coinLabel = text("Headder/Coin/CoinText");
        peopleLabel = text("Headder/RedCoin/RedCoinText");
        starLabel = text("Headder/Star/StarText");
        hpLabel = text("Headder/HP/Gauge/HPText");
        gaugeBar = canvas->find("Headder/HP/Gauge");
        if (!gaugeBar || !gaugeBar->find("Frame") || !gaugeBar->find("Volume"))
            throw std::runtime_error("MGHeadder: missing Canvas/Headder/HP/Gauge with Frame and Volume");
        frameX_ = gaugeBar->find("Frame")->localPosition().x;
        found_ = true;
    }
    showValues();
}

// Integer division drops the fraction: 101 of 200 counts as 50 and is yellow, 102 of 200 counts as
// 51 and is green. A maxHp of 0 counts as 0 percent, red.
int HeaderBar::gaugeLevel(int hp, int maxHp) {
    int p = maxHp != 0 ? hp * 100 / maxHp : 0;
    if (p > 50) return 2;
    if (p > 20) return 1;
    return 0;
}

std::string HeaderBar::hpText(int hp, int maxHp) {
    // Indexed by gaugeLevel(), so the order must stay red, yellow, green.
    static const char* colours[] = {"#FF3636", "#FFE650", "#65C987"};
    return fmt::format("<color={}>{}</color>/{}", colours[gaugeLevel(hp, maxHp)], hp, maxHp);
}

// Stage 305 divides to 3, so areas with world_id below 3 are summed. Dividing once, after the sum,
// keeps the remainders of single areas from being lost.
int HeaderBar::peopleOf(eng::Game& game, int currentStage) {
    long long sum = 0;
    for (const auto& area : SharedTables::of(game).getWorldMaster())
        if (area.world_id < currentStage / 100) sum += area.people;
    return static_cast<int>(sum / 10000);
}

void HeaderBar::showValues() {
    if (!found_) return; // not started yet; bindParts() draws everything
    coinLabel->setText(fmt::format("×{}", StoredValues::of(game()).readEnc(prefkey::User_Coin)));
    starLabel->setText(fmt::format("×{}", StoredValues::of(game()).readEnc(prefkey::User_Star)));
    peopleLabel->setText(
        fmt::format("クズの人口: {}万人",
                    peopleOf(game(), StoredValues::of(game()).readEnc(prefkey::User_CurrentStage))));

    int maxHp = StoredValues::of(game()).readEnc(prefkey::User_MaxHP);
    int hp = StoredValues::of(game()).readEnc(prefkey::User_HP);
    float width = gaugeBar->size().x;
    eng::Node* frame = gaugeBar->find("Frame");
    eng::Node* volume = gaugeBar->find("Volume");
    // Both bars share one scale on which kMaxHp (200) fills the gauge: at width 400, maxHp 100
    // gives a frame of 200 and hp 50 a volume of 100. The HP text is placed past the frame's
    // length, so it moves as the ceiling grows.
    float frameLen = static_cast<float>(maxHp) * width / kMaxHp;
    float volumeLen = static_cast<float>(hp) * width / kMaxHp;
    frame->setSize(frameLen, frame->size().y);
    volume->setSize(volumeLen, volume->size().y);
    eng::Node& hpNode = hpLabel->node();
    hpNode.setLocalPosition(frameX_ + frameLen + kHpTextGap, hpNode.localPosition().y,
                            hpNode.localPosition().z);

    int level = gaugeLevel(hp, maxHp);
    if (auto* img = volume->get<eng::Image>())
        img->setSprite(level == 2 ? kGaugeGreen : level == 1 ? kGaugeYellow : kGaugeRed);
    hpLabel->setText(hpText(hp, maxHp));
}

// Works before binding too: the total is stored, and the label, still null, is filled when
// bindParts() draws.
void HeaderBar::addCoin(int amount) {
    int coin = StoredValues::of(game()).readEnc(prefkey::User_Coin) + amount;
    StoredValues::of(game()).writeEnc(prefkey::User_Coin, coin);
    if (coinLabel) coinLabel->setText(fmt::format("×{}", coin));
}

void HeaderBar::addMaxHP(int amount) {
    int maxHp = StoredValues::of(game()).readEnc(prefkey::User_MaxHP) + amount;
    StoredValues::of(game()).writeEnc(prefkey::User_MaxHP, maxHp);
    StoredValues::of(game()).writeEnc(prefkey::User_HP, maxHp);
    showValues();
}

void HeaderBar::addStar(int amount) {
    StoredValues::of(game()).writeEnc(prefkey::User_Star,
                                      StoredValues::of(game()).readEnc(prefkey::User_Star) + amount);
    showValues();
}

HeaderBar* HeaderBar::of(const eng::Node& anyNode) {
    eng::Scene* s = anyNode.scene();
    if (!s) return nullptr;
    eng::Node* h = s->find("Canvas/Headder");
    return h ? h->get<HeaderBar>() : nullptr;
}
