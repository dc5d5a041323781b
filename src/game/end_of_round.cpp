/*
 * Steps the cooldowns of units and harvesters by walking the game's two id lists, and pays both
 * teams a periodic income. An id in either list that names no entity, or one of the wrong kind, is
 * a fault.
 */
#include "game/end_of_round.h"

#include <variant>

#include "game/fault.h"

namespace orlix {

namespace {

void count_down(std::int32_t& cooldown) {
  if (cooldown > 0) --cooldown;
}

}  // namespace

void end_round_cooldowns(Game& game) {
  for (std::uint32_t id : game.unit_order()) {
    Entity* entity = game.get_entity(id);
    if (entity == nullptr) fault("unit_order contains unknown id {}", id);
    UnitState* unit = unit_state(*entity);
    if (unit == nullptr) fault("unit_order contains non-unit id {}", id);
    count_down(unit->action_cooldown);
    count_down(unit->move_cooldown);
    unit->marker_placed = false;
  }
  for (std::uint32_t id : game.harvesters()) {
    Entity* entity = game.get_entity(id);
    if (entity == nullptr) fault("harvesters contains unknown id {}", id);
    Harvester* harvester = std::get_if<Harvester>(entity);
    if (harvester == nullptr) fault("harvesters contains non-harvester id {}", id);
    count_down(harvester->cooldown);
  }
}

void pay_round_income(Game& game) {
  if (game.round % kIncomeInterval != kIncomeInterval - 1) return;
  for (const Team team : {Team::A, Team::B}) {
    std::int32_t& titanium = game.team_resources(team).titanium;
    // Added as unsigned because signed overflow is undefined in C++: 2147483647 plus 10 wraps to
    // -2147483639.
    titanium = static_cast<std::int32_t>(static_cast<std::uint32_t>(titanium) + kIncomeTitanium);
  }
}

}  // namespace orlix
