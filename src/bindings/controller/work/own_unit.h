#pragma once
// The unit a Controller speaks for, as its methods' work sees it: the id the
// Controller was made with and the entity, which is gone once the unit has
// been destroyed (a Controller kept from an earlier turn). Each method decides
// what a missing unit means for it, so the lookup never fails here.

#include <cstdint>

#include "game/entity.h"
#include "game/game.h"

namespace orlix::bindings {

struct OwnUnit {
  std::uint32_t id;
  const Entity* entity;  // nullptr once the unit no longer exists
};

inline OwnUnit look_up_own_unit(const Game& game, std::uint32_t id) { return OwnUnit{id, game.get_entity(id)}; }

[[noreturn]] void fault_unknown_unit();

// The entity of a unit that must still exist; the internal fault "unknown
// unit" once it is gone.
inline const Entity& own_entity(OwnUnit unit) {
  if (unit.entity == nullptr) [[unlikely]] fault_unknown_unit();
  return *unit.entity;
}

// The Controller's id alone, for work that reads no game state at all (and
// so answers while the state is borrowed elsewhere).
struct UnitId {
  std::uint32_t value;
};

}  // namespace orlix::bindings
