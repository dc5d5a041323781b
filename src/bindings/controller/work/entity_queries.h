#pragma once
// Entity queries: what a unit knows of itself and of other entities by id
// (team, position, hit points, kind, facing, stored resources, cooldowns,
// ammunition, markers, the unit count).
// Python-free work of Controller methods; rows in method_list.cpp.

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"

namespace orlix::bindings {

}  // namespace orlix::bindings
