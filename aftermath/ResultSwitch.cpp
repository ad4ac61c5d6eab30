#include "aftermath/ResultSwitch.h"
