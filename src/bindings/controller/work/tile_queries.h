#pragma once
// Tile, vision and area queries: what lies on a tile, what the unit can see,
// and the tiles and entities around it.
// Python-free work of Controller methods; rows in method_list.cpp.

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"

namespace orlix::bindings {

}  // namespace orlix::bindings
