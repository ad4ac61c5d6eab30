/*
 * Draws coins, stars, population and the HP gauge from the values in ZDatabase. Start() looks up
 * the nodes under Canvas on its first successful run and then calls ShowHeadder(), which later
 * changes reuse for a full redraw. Until found_ is set, ShowHeadder() returns without touching the
 * node pointers.
 */
#include "shell/MGHeadder.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/StaticMasterLoader.h"
#include "persistence/ZDatabase.h"

#include <fmt/format.h>

namespace {
constexpr float kHpTextGap = 85;
}

void MGHeadder::start() {
    Start();
}

void MGHeadder::Start() {
    if (!found_) {
        eng::Scene* scene = node().scene();
        eng::Node* canvas = scene ? scene->find("Canvas") : nullptr;
        if (!canvas) throw std::runtime_error("MGHeadder: the scene has no Canvas");
        // Checks node and Text component together, so a broken scene fails here with the path in
        // the message and not later on a null label.
        auto text = [&](const char* path) {
            eng::Node* n = canvas->find(path);
            if (!n || !n->get<eng::Text>())
                throw std::runtime_error(std::string("MGHeadder: missing text Canvas/") + path);
            return n->get<eng::Text>();
        };
        CoinText = text("Headder/Coin/CoinText");
        PeopleText = text("Headder/RedCoin/RedCoinText");
        StarText = text("Headder/Star/StarText");
        HPText = text("Headder/HP/Gauge/HPText");
        Gauge = canvas->find("Headder/HP/Gauge");
        if (!Gauge || !Gauge->find("Frame") || !Gauge->find("Volume"))
            throw std::runtime_error("MGHeadder: missing Canvas/Headder/HP/Gauge with Frame and Volume");
        frameX_ = Gauge->find("Frame")->localPosition().x;
        // Set after the checks above, so a failed Start() can be repeated.
        found_ = true;
    }
    ShowHeadder();
}

// The bounds are exclusive and the percentage is truncated: 50 of 100 is yellow and 51 green, 20
// of 100 is red and 21 yellow. The guard for maxHp 0 avoids a division by zero.
int MGHeadder::gaugeLevel(int hp, int maxHp) {
    int p = maxHp != 0 ? hp * 100 / maxHp : 0;
    if (p > 50) return 2;
    if (p > 20) return 1;
    return 0;
}

std::string MGHeadder::hpText(int hp, int maxHp) {
    static const char* colours[] = {"#FF3636", "#FFE650", "#65C987"};
    return fmt::format("<color={}>{}</color>/{}", colours[gaugeLevel(hp, maxHp)], hp, maxHp);
}

// Counts areas whose world_id is below the stage number's hundreds: stage 412 takes in areas below
// 4, not area 4 itself. A sum of 59999 shows as 5, since the division truncates.
int MGHeadder::peopleOf(int currentStage) {
    long long sum = 0;
    for (const auto& area : StaticMasterLoader::GetWorldMaster())
        if (area.world_id < currentStage / 100) sum += area.people;
    return static_cast<int>(sum / 10000);
}

void MGHeadder::ShowHeadder() {
    if (!found_) return; // not started yet; Start() draws everything
    CoinText->setText(fmt::format("×{}", ZDatabase::ReadEnc(prefkey::User_Coin)));
    StarText->setText(fmt::format("×{}", ZDatabase::ReadEnc(prefkey::User_Star)));
    PeopleText->setText(
        fmt::format("クズの人口: {}万人", peopleOf(ZDatabase::ReadEnc(prefkey::User_CurrentStage))));

    int maxHp = ZDatabase::ReadEnc(prefkey::User_MaxHP);
    int hp = ZDatabase::ReadEnc(prefkey::User_HP);
    float width = Gauge->size().x;
    eng::Node* frame = Gauge->find("Frame");
    eng::Node* volume = Gauge->find("Volume");
    // MAXHP stands for the full gauge width, so a maxHp of half that gives a frame half as wide.
    // The volume uses the same scale, not a share of the frame, so the two lengths match when hp
    // equals maxHp.
    float frameLen = static_cast<float>(maxHp) * width / MAXHP;
    float volumeLen = static_cast<float>(hp) * width / MAXHP;
    frame->setSize(frameLen, frame->size().y);
    volume->setSize(volumeLen, volume->size().y);
    eng::Node& hpNode = HPText->node();
    hpNode.setLocalPosition(frameX_ + frameLen + kHpTextGap, hpNode.localPosition().y,
                            hpNode.localPosition().z);

    int level = gaugeLevel(hp, maxHp);
    if (auto* img = volume->get<eng::Image>())
        img->setSprite(level == 2 ? gauge_green : level == 1 ? gauge_yellow : gauge_red);
    HPText->setText(hpText(hp, maxHp));
}

void MGHeadder::addCoin(int _addcoin) {
    int coin = ZDatabase::ReadEnc(prefkey::User_Coin) + _addcoin;
    ZDatabase::WriteEnc(prefkey::User_Coin, coin);
    // Redraws just this label, and skips it while Start() has not yet found it; the stored total
    // is drawn then.
    if (CoinText) CoinText->setText(fmt::format("×{}", coin));
}

void MGHeadder::addMaxHP(int _addHp) {
    int maxHp = ZDatabase::ReadEnc(prefkey::User_MaxHP) + _addHp;
    ZDatabase::WriteEnc(prefkey::User_MaxHP, maxHp);
    // Stored before the redraw, so the gauge is shown full at the new ceiling.
    ZDatabase::WriteEnc(prefkey::User_HP, maxHp);
    ShowHeadder();
}

void MGHeadder::addStar(int _addStar) {
    ZDatabase::WriteEnc(prefkey::User_Star, ZDatabase::ReadEnc(prefkey::User_Star) + _addStar);
    ShowHeadder();
}

MGHeadder* MGHeadder::Of(const eng::Node& anyNode) {
    eng::Scene* s = anyNode.scene();
    if (!s) return nullptr;
    eng::Node* h = s->find("Canvas/Headder");
    return h ? h->get<MGHeadder>() : nullptr;
}
