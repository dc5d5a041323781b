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

OwnUnit look_up_own_unit(const Game& game, std::uint32_t id);

}  // namespace orlix::bindings
