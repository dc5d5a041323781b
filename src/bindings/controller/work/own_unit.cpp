/*
 * Raises the internal fault with which own_entity refuses a missing unit.
 */
#include "bindings/controller/work/own_unit.h"

#include "game/fault.h"

namespace orlix::bindings {

void fault_unknown_unit() { fault("unknown unit"); }

}  // namespace orlix::bindings
