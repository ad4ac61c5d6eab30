// A tile of a collection page that tells its page when it is tapped: the button on the tile's
// node calls onClick, which each kind of tile passes on to its onSelect with its own values.
#pragma once

#include "engine/Component.h"

class SelectableTile : public eng::Component {
  public:
    void awake() override;
    virtual void onClick() = 0;
};
