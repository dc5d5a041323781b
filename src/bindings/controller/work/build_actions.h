#pragma once
// Build actions: the twelve typed builds with their can_ twins, and the
// generic build and can_build.
// Python-free work of Controller methods; rows in method_list.cpp.

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"

namespace orlix::bindings {

}  // namespace orlix::bindings
