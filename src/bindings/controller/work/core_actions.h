#pragma once
// Core, marker and match actions: converting, spawning builder bots,
// destroying, markers, self-destruction, resigning and the indicator
// drawings.
// Python-free work of Controller methods; rows in method_list.cpp.

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"

namespace orlix::bindings {

}  // namespace orlix::bindings
