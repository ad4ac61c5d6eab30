/*
 * Shows lines from three tables on a timer and turns fight lines into actions. update picks the
 * table for the current state; showLine has chooseLine find a row, adds its text and keeps the
 * row's next_id, so that a chain continues on the next turn. nextId is shared by the three tables,
 * and 0 means that a new line is drawn at random. awake finds the nodes, then start loads the
 * tables.
 */
#include "battle/BattleLog.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleCommon.h"
#include "engine/Game.h"
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "shell/EffectPlayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
const eng::Color kOlderLine{0.9f, 0.9f, 0.9f, 0.4f};
constexpr float kViewportWidth = 1242;
constexpr int kNoOne = 100;

// Ids 2, 3 and 4 belong to battleCharacter entries 0, 1 and 2, hence the - 2 wherever this check
// has passed.
bool isPartyMember(int characterId) {
    return characterId >= 2 && characterId <= 4;
}
} // namespace

void BattleLog::configure(const nlohmann::json& params) {
    lineTemplate = params.value("template", lineTemplate);
    contentPath_ = params.value("content", contentPath_);
    viewportPath_ = params.value("viewport", viewportPath_);
    if (params.contains("party")) partyPaths_ = params["party"].get<std::vector<std::string>>();
}

void BattleLog::awake() {
    scrollViewContents = &require(contentPath_);
    viewPort = &require(viewportPath_);
    for (size_t i = 0; i < battleCharacter.size() && i < partyPaths_.size(); ++i)
        battleCharacter[i] = eng::requireInScene(node(), partyPaths_[i]).get<BattleCharacter>();
}

void BattleLog::start() {
    loadMaster();
    viewPort->setSize(kViewportWidth, viewPort->size().y);
}

void BattleLog::loadMaster() {
    BattleLogTable stage, fight, rest;
    stage.loadMaster(game(), stageLogMasterPath);
    fight.loadMaster(game(), battleLogMasterPath);
    rest.loadMaster(game(), restLogMasterPath);
    stageLogMasterList = stage.all();
    battleLogMasterList = fight.all();
    restLogMasterList = rest.all();
}

void BattleLog::update(float dt) {
    // Runs below zero on purpose: showLine sets it to 0, and the next line is due when it reaches
    // -10, or -5 in battle, that many seconds later.
    timeleft -= dt;
    switch (state) {
    case Default:
        if (timeleft <= -10) showLine(stageLogMasterList, stageLogMasterPath, false);
        break;
    case Battle:
        if (timeleft <= -5) showLine(battleLogMasterList, battleLogMasterPath, true);
        break;
    case Rest:
        if (timeleft <= -10) showLine(restLogMasterList, restLogMasterPath, false);
        break;
    case None:
        break;
    }
}

std::optional<size_t> BattleLog::chooseLine(const std::vector<BattleLogMaster>& table, const char* name) {
    // Remembers each table and message pair, since a bad table would otherwise log the same
    // warning turn after turn.
    auto warnOnce = [&](const std::string& what) {
        std::string key = std::string(name) + ":" + what;
        if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
        warned_.push_back(key);
        game().log().warning(std::string(name) + ": " + what);
    };
    int count = static_cast<int>(table.size());
    // Ids count from 1: in a table of 8 rows, 8 is position 7 and 9 ends the chain. A chain may
    // reach the last row, though a draw cannot.
    if (nextId != 0) {
        if (nextId < 1 || nextId > count) {
            warnOnce("next_id " + std::to_string(nextId) + " is past the table's end; the chain ends");
            return std::nullopt;
        }
        return static_cast<size_t>(nextId - 1);
    }
    // Positions 0 to count - 2 (the last row is never drawn; one or two rows give the first).
    int last = std::max(0, count - 2);
    bool anyStart = false;
    // The i < count test covers an empty table, where last is 0 but there is no row to read.
    for (int i = 0; i <= last && i < count; ++i)
        anyStart = anyStart || table[static_cast<size_t>(i)].isFirst == 1;
    // The loop below draws until it hits a row with isFirst 1, so it would never end if there were
    // none in its range.
    if (!anyStart) {
        warnOnce("no line with isFirst 1 before the last row; no line is shown");
        return std::nullopt;
    }
    eng::Random& r = game().random();
    for (;;) {
        size_t pos = static_cast<size_t>(r.range(0, count - 1));
        if (table[pos].isFirst == 1) return pos;
    }
}

void BattleLog::showLine(const std::vector<BattleLogMaster>& table, const char* name, bool fight) {
    // Noted before nextId is overwritten. Only a freshly drawn fight line acts, so a chain of
    // three lines sets off one action, not three.
    bool drawn = nextId == 0;
    std::optional<size_t> pos = chooseLine(table, name);
    timeleft = 0;
    if (!pos) {
        // Drops the broken chain, so the next turn draws a new line.
        nextId = 0;
        return;
    }
    const BattleLogMaster& row = table[*pos];
    addText(row.description);
    if (isPartyMember(row.character_id))
        if (BattleCharacter* c = battleCharacter[static_cast<size_t>(row.character_id - 2)])
            c->showReaction();
    if (fight && drawn) act(row);
    nextId = row.next_id;
}

void BattleLog::act(const BattleLogMaster& row) {
    // onCritical gets the table's id, 2 to 4, whereas attachCharacter below takes the index, 0 to
    // 2.
    if (row.hit == 2 && isPartyMember(row.character_id)) {
        if (onCritical) onCritical(row.character_id);
    } else if (row.hit == 1 && isPartyMember(row.character_id)) {
        int index = row.character_id - 2;
        if (BattleCharacter* c = battleCharacter[static_cast<size_t>(index)])
            c->attachCharacter(index, false);
    } else if (row.hit == 1 && row.character_id == kNoOne) {
        shell::playEffect(game(), "s_10");
        if (onEnemyAttack) onEnemyAttack();
    } else {
        shell::playEffect(game(), "s_7");
    }
}

void BattleLog::addText(const std::string& text) {
    eng::Scene* scene = node().scene();
    if (!scene || !scrollViewContents) return;
    eng::Node* line = scene->instantiate(lineTemplate, *scrollViewContents);
    eng::Vec3 at = line->localPosition();
    auto* label = line->get<eng::Text>();
    if (!label) label = line->getInChildren<eng::Text>();
    if (!label) throw std::runtime_error("BattleLogManager: template " + lineTemplate + " has no text");
    label->setText(text);
    // Measured after the text is set, because the height depends on it and also decides how far
    // the older lines move.
    float h = label->preferredHeight();
    line->setSize(line->size().x, h);
    if (textCount > 0) {
        float bottom = viewPort->worldRect().y;
        for (auto& older : scrollViewContents->children()) {
            if (older.get() == line) continue;
            eng::Vec3 p = older->localPosition();
            p.y -= h + 5;
            older->setLocalPosition(p);
            older->setColor(kOlderLine);
            // A line pushed past the window's lower edge leaves whole rather than cut in half; it
            // stays, undrawn.
            if (older->worldRect().y < bottom - 1) older->setActive(false);
        }
    }
    // Tall lines are placed lower: a height of 90 shifts y by 10 - 30, so by -20, while one of 65
    // or less keeps the template's position.
    if (h > 65) at.y = at.y + 10 - h / 3;
    line->setLocalPosition(at);
    ++textCount;
}
