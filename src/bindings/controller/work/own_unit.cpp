#include "bindings/controller/work/own_unit.h"

#include "game/fault.h"

namespace orlix::bindings {

OwnUnit look_up_own_unit(const Game& game, std::uint32_t id) { return OwnUnit{id, game.get_entity(id)}; }

const Entity& own_entity(OwnUnit unit) {
  if (unit.entity == nullptr) fault("unknown unit");
  return *unit.entity;
}

}  // namespace orlix::bindings
