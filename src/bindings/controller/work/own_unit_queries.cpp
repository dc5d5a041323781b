/*
 * Reads cooldowns, ammunition, targets and the team's unit count for the own unit. The field
 * queries run in two steps: unit_state_of or ammo_of finds the block or a rule failure, then
 * field_of copies one field out or passes the failure on. The target queries check the unit first
 * and then hand its id to the turret geometry.
 */
#include "bindings/controller/work/own_unit_queries.h"

#include "game/turret/turret_geometry.h"

namespace orlix::bindings {

namespace {

RuleResult<const UnitState*> unit_state_of(OwnUnit unit) {
  // A missing entity must be ruled out before the dereference below, and it has its own text.
  if (unit.entity == nullptr) return rule_failure("Unknown id");
  const UnitState* state = unit_state(*unit.entity);
  if (state == nullptr) return rule_failure("Unit is not a unit");
  return state;
}

RuleResult<const TurretAmmo*> ammo_of(OwnUnit unit) {
  if (unit.entity == nullptr) return rule_failure("Unknown id");
  const TurretAmmo* ammo = turret_ammo(*unit.entity);
  if (ammo == nullptr) return rule_failure("Unit is not a turret");
  return ammo;
}

// One field of the block, or the failure that came instead of it.
template <typename Block, typename Field>
RuleResult<Field> field_of(const RuleResult<const Block*>& block, Field Block::*field) {
  if (!block) return std::unexpected(block.error());
  return (*block)->*field;
}

}  // namespace

RuleResult<std::int32_t> get_action_cooldown(const Game&, OwnUnit unit) {
  return field_of(unit_state_of(unit), &UnitState::action_cooldown);
}

RuleResult<std::int32_t> get_move_cooldown(const Game&, OwnUnit unit) {
  return field_of(unit_state_of(unit), &UnitState::move_cooldown);
}

RuleResult<std::optional<ResourceType>> get_ammo_type(const Game&, OwnUnit unit) {
  return field_of(ammo_of(unit), &TurretAmmo::ammo_type);
}

RuleResult<std::int32_t> get_ammo_amount(const Game&, OwnUnit unit) {
  return field_of(ammo_of(unit), &TurretAmmo::ammo_amount);
}

RuleResult<std::vector<Pos>> get_attackable_tiles(const Game& game, OwnUnit unit) {
  const RuleResult<const TurretAmmo*> ammo = ammo_of(unit);
  // The block only proves that the unit is a turret; its amount is not looked at, so a turret
  // without ammunition passes too.
  if (!ammo) return std::unexpected(ammo.error());
  return attackable_tiles(game, unit.id);
}

RuleResult<std::optional<Pos>> get_gunner_target(const Game& game, OwnUnit unit) {
  if (unit.entity == nullptr) return rule_failure("Unknown id");
  if (entity_kind(*unit.entity) != EntityKind::Gunner) return rule_failure("Unit is not a gunner");
  return gunner_target(game, unit.id);
}

RuleResult<std::int32_t> get_unit_count(const Game& game, OwnUnit unit) {
  // The null test has to stay first, because the kind is read through the pointer.
  if (unit.entity == nullptr || !is_unit(entity_kind(*unit.entity))) return rule_failure("Unit is not a unit");
  return game.unit_count(entity_common(*unit.entity).team);
}

}  // namespace orlix::bindings
