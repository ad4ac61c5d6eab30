// The battle log: every few seconds a line from the walking, fight or rest table (by phase),
// following scripted chains, showing the speaker's reaction bubble and, for a freshly drawn fight
// line, starting that line's action (a party attack, a critical, or the enemy's attack). The
// battle manager adds its own status lines through addText. The newest line is at the top;
// older ones move down and fade.
//
//   {"name": "Log", "components": [{"type": "BattleLogManager", "params": {"template": "LogLine",
//     "content": "Viewport/Content", "viewport": "Viewport", "party": ["Canvas/.../Chara0", ...]}}]}
#pragma once

#include "engine/Component.h"
#include "master/BattleLogMaster.h"

#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

class BattleCharacter;

class BattleLog : public eng::Component {
  public:
    enum State { Default = 0, Battle = 1, Rest = 2, None = 3 };

    void configure(const nlohmann::json& params) override;
    void awake() override;
    void start() override;
    void update(float dt) override;

    void loadMaster();
    void addText(const std::string& text);

    // The row to show next from `table`: the chain's next row, or a drawn row that may start a
    // chain. Nothing (and a warning, once per table) when the table has no such row.
    std::optional<size_t> chooseLine(const std::vector<BattleLogMaster>& table, const char* name);

    // The battle screen's hooks for a fight line's action: a member's critical (by character
    // id), the enemy's attack.
    std::function<void(int characterId)> onCritical;
    std::function<void()> onEnemyAttack;
    State state = None;
    float timeleft = 0;
    int nextId = 0;
    int textCount = 0;
    std::string lineTemplate = "LogLine";
    eng::Node* scrollViewContents = nullptr;
    eng::Node* viewPort = nullptr;
    std::array<BattleCharacter*, 3> battleCharacter{};
    static constexpr const char* stageLogMasterPath = "Master/stage_log_master";
    static constexpr const char* battleLogMasterPath = "Master/battle_log_master";
    static constexpr const char* restLogMasterPath = "Master/rest_log_master";
    std::vector<BattleLogMaster> stageLogMasterList;
    std::vector<BattleLogMaster> battleLogMasterList;
    std::vector<BattleLogMaster> restLogMasterList;

  private:
    void showLine(const std::vector<BattleLogMaster>& table, const char* name, bool fight);
    void act(const BattleLogMaster& row);
    std::string contentPath_ = "Viewport/Content", viewportPath_ = "Viewport";
    std::vector<std::string> partyPaths_;
    std::vector<std::string> warned_;
};
