#pragma once
// Unit actions: moving, firing, healing, launching and rotating, each with
// its can_ twin.
// Python-free work of Controller methods; rows in method_list.cpp.

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"

namespace orlix::bindings {

}  // namespace orlix::bindings
