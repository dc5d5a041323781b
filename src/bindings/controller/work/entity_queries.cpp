/*
 * Each getter goes through read_visible, which turns the optional id into a target, finds it,
 * tests that the own unit sees it and only then hands it to a small reader for the one field. The
 * first failure along that path is the answer, so an unseen entity is reported as unseen before
 * its kind matters. check_entity_visible stops after the sight test, and stored_resource_of skips
 * that test altogether. Nothing here changes the game.
 */
#include "bindings/controller/work/entity_queries.h"

#include <type_traits>

#include "bindings/controller/work/vision.h"

namespace orlix::bindings {

namespace {

// The id the getter reads: the bot's, or the own unit's when it gave none.
std::int64_t target_of(OwnUnit unit, OptionalId id) { return id ? std::int64_t{*id} : std::int64_t{unit.id}; }

// The own unit was looked up already under the same state.
RuleResult<const Entity*> find_target(const Game& game, OwnUnit unit, std::int64_t target_id) {
  // A null pointer falls through to the table, so a missing own unit fails with the same text as
  // any other missing id.
  if (target_id == unit.id && unit.entity != nullptr) return unit.entity;
  return lookup_entity(game, target_id);
}

bool core_seen(const Viewer& viewer, Pos centre) {
  for (Direction direction : kFootprintDirections) {
    // One seen tile is enough and ends the search: a core centred on (10, 10) counts as seen when
    // the viewer sees only (9, 10).
    if (sees(viewer, centre + step_of(direction))) return true;
  }
  return false;
}

// The target once it has passed the visibility test, found by one lookup.
RuleResult<const Entity*> visible_target(const Game& game, OwnUnit unit, std::int64_t target_id) {
  // The target comes before the viewer, so an unknown id is reported even when the own unit could
  // not see at all.
  const RuleResult<const Entity*> target = find_target(game, unit, target_id);
  if (!target) return target;
  const Pos pos = entity_common(**target).pos();
  // A failure is kept rather than returned at once, because the two branches below treat it
  // differently: a core turns it into its own out-of-range text, any other target passes it on.
  const RuleResult<Viewer> viewer = viewer_of(unit);
  if (entity_kind(**target) == EntityKind::Core) {
    if (viewer && core_seen(*viewer, pos)) return target;
    return rule_failure("Entity out of vision range");
  }
  if (!viewer) return std::unexpected(viewer.error());
  if (!sees(*viewer, pos)) return rule_failure("Position out of vision range");
  return target;
}

// Reads one field of a visible entity; `read` returns a RuleResult.
template <typename Read>
std::invoke_result_t<Read, const Entity&> read_visible(const Game& game, OwnUnit unit, OptionalId id, Read read) {
  const RuleResult<const Entity*> entity = visible_target(game, unit, target_of(unit, id));
  // The error is wrapped again because the reader's result holds another value type than the
  // lookup's.
  if (!entity) return std::unexpected(entity.error());
  return read(**entity);
}

// The stack slot of an entity; "Entity has no stored resource" for a kind
// without one.
RuleResult<std::optional<ResourceStack>> stack_of(const Entity& entity) {
  // Two kinds of nothing are kept apart: a null pointer means that the kind has no slot and is a
  // failure, while a slot holding nothing is a success with an empty optional.
  const std::optional<ResourceStack>* slot = stack_slot(entity);
  if (slot == nullptr) return rule_failure("Entity has no stored resource");
  return *slot;
}

}  // namespace

RuleResult<const Entity*> lookup_entity(const Game& game, std::int64_t id) {
  // The range is tested before the cast, which would otherwise wrap onto another entity's id: -1
  // would become 4294967295, and 4294967296 would become 0.
  const Entity* entity = id >= 0 && id <= UINT32_MAX ? game.get_entity(static_cast<std::uint32_t>(id)) : nullptr;
  if (entity == nullptr) return rule_failure("Unknown id");
  return entity;
}

RuleResult<void> check_entity_visible(const Game& game, OwnUnit unit, std::int64_t target_id) {
  const RuleResult<const Entity*> target = visible_target(game, unit, target_id);
  if (!target) return std::unexpected(target.error());
  return {};
}

RuleResult<std::optional<ResourceStack>> stored_resource_of(const Game& game, std::int64_t id) {
  const RuleResult<const Entity*> entity = lookup_entity(game, id);
  if (!entity) return std::unexpected(entity.error());
  return stack_of(**entity);
}

RuleResult<Team> get_team(const Game& game, OwnUnit unit, OptionalId id) {
  return read_visible(game, unit, id, [](const Entity& e) -> RuleResult<Team> { return entity_common(e).team; });
}

RuleResult<Pos> get_position(const Game& game, OwnUnit unit, OptionalId id) {
  return read_visible(game, unit, id, [](const Entity& e) -> RuleResult<Pos> { return entity_common(e).pos(); });
}

RuleResult<std::int32_t> get_hp(const Game& game, OwnUnit unit, OptionalId id) {
  return read_visible(game, unit, id, [](const Entity& e) -> RuleResult<std::int32_t> { return entity_common(e).hp; });
}

RuleResult<std::int32_t> get_max_hp(const Game& game, OwnUnit unit, OptionalId id) {
  return read_visible(game, unit, id,
                      [](const Entity& e) -> RuleResult<std::int32_t> { return entity_common(e).max_hp; });
}

RuleResult<EntityKind> get_entity_type(const Game& game, OwnUnit unit, OptionalId id) {
  return read_visible(game, unit, id, [](const Entity& e) -> RuleResult<EntityKind> { return entity_kind(e); });
}

RuleResult<Direction> get_direction(const Game& game, OwnUnit unit, OptionalId id) {
  return read_visible(game, unit, id, [](const Entity& e) -> RuleResult<Direction> {
    const Direction* direction = facing(e);
    // Kinds without a facing give a null pointer, which must be refused before it is dereferenced.
    if (direction == nullptr) return rule_failure("Entity has no direction");
    return *direction;
  });
}

RuleResult<std::optional<ResourceType>> get_stored_resource(const Game& game, OwnUnit unit, OptionalId id) {
  const RuleResult<std::optional<ResourceStack>> stack = read_visible(game, unit, id, stack_of);
  if (!stack) return std::unexpected(stack.error());
  // An empty stack is a valid answer, so this returns a successful result holding no resource,
  // unlike the failure above.
  if (!*stack) return std::nullopt;
  return (*stack)->resource_type;
}

RuleResult<std::optional<std::uint32_t>> get_stored_resource_id(const Game& game, OwnUnit unit, OptionalId id) {
  const RuleResult<std::optional<ResourceStack>> stack = read_visible(game, unit, id, stack_of);
  if (!stack) return std::unexpected(stack.error());
  if (!*stack) return std::nullopt;
  return (*stack)->id;
}

RuleResult<std::int32_t> get_vision_radius_sq(const Game& game, OwnUnit unit, OptionalId id) {
  return read_visible(game, unit, id, [](const Entity& e) -> RuleResult<std::int32_t> {
    const std::optional<std::int32_t> radius_sq = vision_radius_sq(entity_kind(e));
    // The radius is that of the target's kind, not of the asking unit, so this text is about the
    // target: a visible entity whose kind has no vision radius ends here.
    if (!radius_sq) return rule_failure("Unit is not a unit");
    return *radius_sq;
  });
}

RuleResult<Pos> get_bridge_target(const Game& game, OwnUnit unit, std::int32_t id) {
  // The id is a plain integer here, so this getter has no default to the own unit.
  return read_visible(game, unit, id, [](const Entity& e) -> RuleResult<Pos> {
    const Bridge* bridge = std::get_if<Bridge>(&e);
    if (bridge == nullptr) return rule_failure("Entity is not a bridge");
    return bridge->target;
  });
}

RuleResult<std::uint32_t> get_marker_value(const Game& game, OwnUnit unit, std::int32_t id) {
  return read_visible(game, unit, id, [unit](const Entity& e) -> RuleResult<std::uint32_t> {
    const Marker* marker = std::get_if<Marker>(&e);
    if (marker == nullptr) return rule_failure("Entity is not a marker");
    // The own unit must exist before its team can be read on the next line. This comes after the
    // marker test, so a target of another kind is named as such first.
    if (unit.entity == nullptr || !is_unit(entity_kind(*unit.entity))) return rule_failure("Unit is not a unit");
    // Seeing an enemy marker is not enough to read it: its position and team are open to the other
    // getters, its value is not.
    if (marker->common.team != entity_common(*unit.entity).team) return rule_failure("Marker belongs to enemy team");
    return marker->value;
  });
}

}  // namespace orlix::bindings
