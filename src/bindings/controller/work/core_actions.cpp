/*
 * Each check resolves the acting unit, tests its conditions in order and returns a refusal text or
 * a small plan; the matching commit then changes the game from that plan alone. Commits repeat few
 * of the tests, so a plan must be carried out on the same state it was checked against. Plans
 * carry ids, teams and positions rather than entity pointers, and a commit that needs an entity
 * finds it again. The indicator pair has nothing to test, so its plan goes straight to the
 * recorder.
 */
#include "bindings/controller/work/core_actions.h"

#include "bindings/controller/work/action_terms.h"
#include "game/action_rules.h"
#include "game/build/build.h"
#include "game/build/cost_table.h"
#include "game/fault.h"
#include "game/removal.h"

namespace orlix::bindings {

namespace {

// Resources follow signed 32-bit arithmetic that wraps rather than failing.
std::int32_t wrapping_add(std::int32_t a, std::int64_t b) { return static_cast<std::int32_t>(a + b); }

// The kind alone is not enough: an enemy marker fails the team half and then counts as an ordinary
// building.
bool is_marker_of(const Entity& building, Team team) {
  return entity_kind(building) == EntityKind::Marker && entity_common(building).team == team;
}

}  // namespace

// ---- Converting ----

RuleResult<ConvertPlan> check_convert(const Game& game, OwnUnit unit, std::int32_t amount) {
  // Must come before the stock test, which a negative amount would pass: with 3 axionite, 3 < -5
  // is false, and the commit would then run the conversion backwards.
  if (amount < 0) return rule_failure("Cannot convert a negative amount of axionite");
  const Core* core = unit.entity ? std::get_if<Core>(unit.entity) : nullptr;
  if (core == nullptr) return rule_failure("Unit is not a core");
  // The comparison is strict, so the whole stock may be converted, and an amount of 0 gives a plan
  // that changes nothing.
  if (game.team_resources(core->common.team).axionite < amount) {
    return rule_failure("Cannot convert more axionite than you have");
  }
  return ConvertPlan{.team = core->common.team, .amount = amount};
}

void commit_convert(Game& game, const ConvertPlan& plan) {
  TeamResources& team = game.team_resources(plan.team);
  // Widened before multiplying, because the product can leave the 32-bit range: 600,000,000
  // axionite gives 2,400,000,000. Only the final sum is narrowed, so a stock of 0 titanium would
  // wrap to -1,894,967,296.
  const std::int64_t titanium = std::int64_t{kTitaniumPerAxionite} * plan.amount;
  team.axionite = wrapping_add(team.axionite, -std::int64_t{plan.amount});
  team.titanium = wrapping_add(team.titanium, titanium);
  team.axionite_collected = wrapping_add(team.axionite_collected, -std::int64_t{plan.amount});
  team.titanium_collected = wrapping_add(team.titanium_collected, titanium);
}

// ---- Spawning ----

RuleResult<SpawnPlan> can_spawn_check(const Game& game, OwnUnit unit, Pos position) {
  constexpr const char* kCannotSpawn = "Cannot spawn";
  const Core* core = unit.entity ? std::get_if<Core>(unit.entity) : nullptr;
  // The null test has to stand first, since the cooldown is read through the pointer. Every
  // refusal here has the same text, so the order of the tests does not show in the result.
  if (core == nullptr || core->unit.action_cooldown > 0) return rule_failure(kCannotSpawn);
  if (!within(core->common.pos(), position, kCoreSpawnSq)) return rule_failure(kCannotSpawn);
  const Tile* tile = tile_on_map(game, position);
  const Team team = core->common.team;
  // A position off the map yields a null tile, which must be refused before the tile is
  // dereferenced.
  if (tile == nullptr || !game.tile_is_passable(*tile, team)) return rule_failure(kCannotSpawn);
  // A team one below the cap may still spawn and so reach it; at the cap it is refused.
  if (game.unit_count(team) >= kUnitCap) return rule_failure(kCannotSpawn);
  const TeamResources& resources = game.team_resources(team);
  // Titanium must cover the scaled price, and an exact match is enough. Axionite is compared with
  // zero, not with a price: a team at -1 is refused however much titanium it holds.
  if (resources.titanium < price_of(EntityKind::BuilderBot, resources.cost_scale).titanium ||
      resources.axionite < 0) {
    return rule_failure(kCannotSpawn);
  }
  return SpawnPlan{.core = unit.id, .position = position};
}

std::uint32_t commit_spawn(Game& game, const SpawnPlan& plan) {
  return spawn_builder_bot(game, plan.core, plan.position.x, plan.position.y);
}

// ---- Destroying ----

RuleResult<DestroyPlan> can_destroy_check(const Game& game, OwnUnit unit, Pos building_pos) {
  constexpr const char* kCannotDestroy = "Cannot destroy";
  if (unit.entity == nullptr) return rule_failure(kCannotDestroy);
  const EntityCommon& self = entity_common(*unit.entity);
  const EntityKind kind = entity_kind(*unit.entity);
  const Tile* tile = tile_on_map(game, building_pos);
  const Entity* building = tile ? building_on(game, *tile) : nullptr;
  // Stays false for an entity that is neither a builder bot nor a unit, so such a kind is refused
  // whatever it points at.
  bool allowed = false;
  if (kind == EntityKind::BuilderBot) {
    allowed = within(self.pos(), building_pos, kBuilderReachSq) && building != nullptr &&
              entity_kind(*building) != EntityKind::Core && entity_common(*building).team == self.team;
  } else if (is_unit(kind)) {
    // The range is dereferenced without a test, so marker_range must hold a value for every kind
    // other than the builder bot that is_unit accepts.
    allowed = within(self.pos(), building_pos, *marker_range(kind)) && building != nullptr &&
              is_marker_of(*building, self.team);
  }
  if (!allowed) return rule_failure(kCannotDestroy);
  return DestroyPlan{.building_pos = building_pos};
}

void commit_destroy(Game& game, const DestroyPlan& plan) {
  const Tile& tile = game.tile_at(plan.building_pos.x, plan.building_pos.y);
  // The plan names a position, not a building, so the building is looked up again here. An empty
  // tile means that the game changed after the check.
  if (!tile.building) fault("can_destroy was true but tile had no building");
  destroy_entity(game, *tile.building);
}

// ---- Markers ----

RuleResult<MarkerPlan> can_place_marker_check(const Game& game, OwnUnit unit, Pos position) {
  constexpr const char* kCannotPlace = "Cannot place marker";
  if (unit.entity == nullptr) return rule_failure(kCannotPlace);
  const std::optional<std::int64_t> range = marker_range(entity_kind(*unit.entity));
  const UnitState* state = unit_state(*unit.entity);
  // The flag is set by commit_place_marker; while it stays set, a further marker is refused
  // wherever it would go.
  if (!range || state == nullptr || state->marker_placed) return rule_failure(kCannotPlace);
  const EntityCommon& self = entity_common(*unit.entity);
  const Tile* tile = tile_on_map(game, position);
  if (tile == nullptr || !within(self.pos(), position, *range)) return rule_failure(kCannotPlace);
  // A builder bot on the tile blocks the marker whichever team it belongs to.
  if (tile->env == Environment::Wall || tile->builder_bot) return rule_failure(kCannotPlace);
  const Entity* building = building_on(game, *tile);
  if (building != nullptr && !is_marker_of(*building, self.team)) return rule_failure(kCannotPlace);
  return MarkerPlan{.unit = unit.id, .team = self.team, .position = position, .value = 0};
}

RuleResult<MarkerPlan> check_place_marker(const Game& game, OwnUnit unit, Pos position, std::uint32_t value) {
  RuleResult<MarkerPlan> plan = can_place_marker_check(game, unit, position);
  // The value plays no part in the decision, so it is filled in after the shared check and both
  // checks give the same answer for the same position.
  if (plan) plan->value = value;
  return plan;
}

void commit_place_marker(Game& game, const MarkerPlan& plan) {
  // Tested before set_marker runs, so that an entity of the wrong kind faults without leaving a
  // marker behind.
  const Entity* before = game.get_entity(plan.unit);
  if (before != nullptr && unit_state(*before) == nullptr) {
    fault("can_place_marker was true but entity is not a unit");
  }
  set_marker(game, plan.team, plan.position.x, plan.position.y, plan.value);
  // Fetched anew because set_marker works on the same game and may change the entity table, and
  // because `before` gives no write access.
  Entity* placer = game.get_entity(plan.unit);
  UnitState* state = placer ? unit_state(*placer) : nullptr;
  if (state == nullptr) fault("place_marker: unit not found");
  state->marker_placed = true;
}

// ---- Leaving the match ----

RuleResult<SelfDestructPlan> check_self_destruct(const Game&, OwnUnit unit) {
  if (unit.entity == nullptr) return rule_failure("Unknown unit");
  if (!is_unit(entity_kind(*unit.entity))) return rule_failure("Unit is not a unit");
  return SelfDestructPlan{.unit = unit.id};
}

EndTurn commit_self_destruct(Game& game, const SelfDestructPlan& plan) {
  destroy_entity(game, plan.unit);
  return {};
}

RuleResult<ResignPlan> check_resign(const Game& game, OwnUnit unit, std::optional<std::string_view> message) {
  if (unit.entity == nullptr) return rule_failure("Unknown unit");
  const Team team = entity_common(*unit.entity).team;
  // The lowest id rather than the first found: the entity table is a hash
  // map, and the replay must not depend on its order.
  std::optional<std::uint32_t> core;
  for (const auto& [id, entity] : game.entities()) {
    // The first core found is taken and then replaced only by a lower id: cores 7 and 3 give 3 in
    // whichever order the table yields them.
    if (entity_kind(entity) == EntityKind::Core && entity_common(entity).team == team && (!core || id < *core)) {
      core = id;
    }
  }
  if (!core) return rule_failure("No core found");
  ResignPlan plan{.team = team, .core = *core, .message = std::nullopt};
  // The text is copied, so the plan does not depend on the caller's buffer. No message leaves the
  // field empty, while an empty message is kept as an empty string.
  if (message) plan.message.emplace(first_code_points(*message, kResignMessageLength));
  return plan;
}

std::string_view first_code_points(std::string_view utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // In UTF-8 every byte after the first of a code point has 10 as its top two bits, so the
    // remaining bytes mark where code points start.
    const bool continuation = (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
    // Cuts just before the start of code point number count + 1, never inside one. For "aéb" and a
    // count of 2, code points start at bytes 0, 1 and 3; the third finds `seen` at 2 and the
    // result is the three bytes of "aé".
    if (!continuation && seen++ == count) return utf8.substr(0, i);
  }
  // Reached when the text has `count` code points or fewer; it is returned whole.
  return utf8;
}

EndTurn commit_resign(Game& game, const ResignPlan& plan) {
  // Team and message are stored before the core is destroyed, so they are already in place while
  // destroy_entity runs. A plan without a message clears an earlier one.
  game.resigned_team = plan.team;
  game.resign_message = plan.message;
  destroy_entity(game, plan.core);
  return {};
}

// ---- Indicator marks ----

RuleResult<event::IndicatorDot> check_draw_indicator_dot(const Game&, OwnUnit unit, Pos pos, std::int32_t r,
                                                         std::int32_t g, std::int32_t b) {
  return event::IndicatorDot{.unit_id = unit.id, .pos = pos, .r = r, .g = g, .b = b};
}

void commit_draw_indicator_dot(Game& game, const event::IndicatorDot& dot) { game.recorder.append(dot); }

RuleResult<event::IndicatorLine> check_draw_indicator_line(const Game&, OwnUnit unit, Pos pos_a, Pos pos_b,
                                                           std::int32_t r, std::int32_t g, std::int32_t b) {
  return event::IndicatorLine{.unit_id = unit.id, .pos_a = pos_a, .pos_b = pos_b, .r = r, .g = g, .b = b};
}

void commit_draw_indicator_line(Game& game, const event::IndicatorLine& line) { game.recorder.append(line); }

}  // namespace orlix::bindings
