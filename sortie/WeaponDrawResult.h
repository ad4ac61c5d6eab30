// The weapon draw's result panel ("Canvas/Gacha/Result" of the standby scene). Each time the
// panel becomes active it plays the fanfare "s_19"; in the first tutorial sortie it also lays the
// short story 1002 over the scene.
#pragma once

#include "engine/Component.h"

class WeaponDrawResult : public eng::Component {
  public:
    void onEnable() override;
};
