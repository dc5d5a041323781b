#pragma once
// Queries that read one entity the own unit can see: its team, position, hp,
// kind, facing, stored resource, vision radius, bridge target and marker
// value. An entity is visible when the own unit sees its position; a core
// when the own unit sees any one of its nine tiles.
//
// `id` is the bot's int; none means the own unit. A negative id names no
// entity.

#include <cstdint>
#include <optional>

#include "bindings/controller/work/own_unit.h"
#include "game/entity.h"
#include "game/game.h"
#include "game/rule_failure.h"
#include "game_map/values.h"

namespace orlix::bindings {

using OptionalId = std::optional<std::int32_t>;

// ---- The steps the getters share ----

// "Unknown id" when no entity has the id.
RuleResult<const Entity*> lookup_entity(const Game& game, std::int64_t id);
// "Unknown id" for a missing target. A core is seen through any of its nine
// tiles, in Direction order with the centre last, and the own unit's own
// failures count as not seen there ("Entity out of vision range"); any other
// target goes through the vision rule, whose failures pass on, and "Position
// out of vision range" when unseen.
RuleResult<void> check_entity_visible(const Game& game, OwnUnit unit, std::int64_t target_id);
// The stack slot of a conveyor, splitter, armoured conveyor, bridge or
// foundry (empty when it holds none); "Unknown id", or "Entity has no stored
// resource" for any other kind.
RuleResult<std::optional<ResourceStack>> stored_resource_of(const Game& game, std::int64_t id);

// ---- Getters of a visible entity ----
RuleResult<Team> get_team(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<Pos> get_position(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<std::int32_t> get_hp(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<std::int32_t> get_max_hp(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<EntityKind> get_entity_type(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<Direction> get_direction(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<std::optional<ResourceType>> get_stored_resource(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<std::optional<std::uint32_t>> get_stored_resource_id(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<std::int32_t> get_vision_radius_sq(const Game& game, OwnUnit unit, OptionalId id);
RuleResult<Pos> get_bridge_target(const Game& game, OwnUnit unit, std::int32_t id);
// Only the own team's markers can be read.
RuleResult<std::uint32_t> get_marker_value(const Game& game, OwnUnit unit, std::int32_t id);

}  // namespace orlix::bindings
