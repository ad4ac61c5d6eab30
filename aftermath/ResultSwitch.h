// A marker component of the result layout; it has no behaviour.
#pragma once

#include "engine/Component.h"

class ResultSwitch : public eng::Component {};
