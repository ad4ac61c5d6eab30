// One game action's stored changes, values and records together, committed as one transaction
// of the save: a kill or a failed write at any instant leaves the save as it was before the
// action or as it is after it, never half of it. Actions begun inside another join it.
//
//     SaveAction action(game());   // on that game's storage
//     ... writeEnc, Insert, update ...
//     action.commit();     // leaving the scope without it takes everything back
#pragma once

namespace eng {
class Game;
class IPrefStorage;
} // namespace eng

class SaveAction {
  public:
    explicit SaveAction(eng::Game& game);
    ~SaveAction();
    SaveAction(const SaveAction&) = delete;
    SaveAction& operator=(const SaveAction&) = delete;
    // Throws std::runtime_error when the disk refuses; the action is then taken back whole.
    void commit();

  private:
    eng::IPrefStorage& storage_;
    bool open_ = true;
};
