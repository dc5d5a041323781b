/*
 * Answers match-wide queries by plain reads. Those about the team go through own_team_resources,
 * where own_entity faults for a destroyed unit, so callers get no failure result to test.
 */
#include "bindings/controller/work/match_queries.h"

namespace orlix::bindings {

namespace {

const TeamResources& own_team_resources(const Game& game, OwnUnit unit) {
  return game.team_resources(entity_common(own_entity(unit)).team);
}

}  // namespace

std::uint32_t get_id(UnitId id) { return id.value; }

std::int32_t get_map_width(const Game& game) { return game.game_map.width(); }

std::int32_t get_map_height(const Game& game) { return game.game_map.height(); }

std::int32_t get_current_round(const Game& game) { return game.round; }

// No turn's time is measured; bots always see 0.
std::int32_t get_cpu_time_elapsed() { return 0; }

std::pair<std::int32_t, std::int32_t> get_global_resources(const Game& game, OwnUnit unit) {
  const TeamResources& resources = own_team_resources(game, unit);
  return {resources.titanium, resources.axionite};
}

double get_scale_percent(const Game& game, OwnUnit unit) {
  // The scale counts thousandths: 1250 gives 1250 * 100 / 1000 = 125.0. Working in double keeps
  // the fraction, so 1005 gives 100.5.
  return static_cast<double>(own_team_resources(game, unit).cost_scale) * 100.0 / 1000.0;
}

Price team_price(const Game& game, OwnUnit unit, EntityKind kind) {
  return price_of(kind, own_team_resources(game, unit).cost_scale);
}

}  // namespace orlix::bindings
