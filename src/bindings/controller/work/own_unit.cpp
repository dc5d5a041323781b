#include "bindings/controller/work/own_unit.h"

namespace orlix::bindings {

OwnUnit look_up_own_unit(const Game& game, std::uint32_t id) { return OwnUnit{id, game.get_entity(id)}; }

}  // namespace orlix::bindings
