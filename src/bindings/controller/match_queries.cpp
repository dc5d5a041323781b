/*
 * Answers match-wide questions from the shared game state, taking a read borrow wherever state is
 * needed. Team questions go through own_team_resources, which finds the unit by the controller's
 * id and returns the resources by value, so percent and price are computed after the borrow has
 * ended.
 */
#include "bindings/controller/match_queries.h"

#include "game/fault.h"

namespace orlix::bindings {

namespace {

// The resources of the own unit's team, read under one read borrow.
TeamResources own_team_resources(const Controller& controller) {
  const ReadBorrow game = controller.game.read();
  const Entity* unit = game->get_entity(controller.id);
  if (unit == nullptr) fault("unknown unit");
  return game->team_resources(entity_common(*unit).team);
}

}  // namespace

std::uint32_t get_id(const Controller& controller) { return controller.id; }

// The temporary borrow lasts until the return expression is finished, so the width is read while
// it is held.
std::int32_t get_map_width(const Controller& controller) { return controller.game.read()->game_map.width(); }

std::int32_t get_map_height(const Controller& controller) {
  return controller.game.read()->game_map.height();
}

std::int32_t get_current_round(const Controller& controller) { return controller.game.read()->round; }

// No turn's time is measured; bots always see 0.
std::int32_t get_cpu_time_elapsed(const Controller&) { return 0; }

std::pair<std::int32_t, std::int32_t> get_global_resources(const Controller& controller) {
  const TeamResources resources = own_team_resources(controller);
  return {resources.titanium, resources.axionite};
}

double get_scale_percent(const Controller& controller) {
  // The scale counts thousandths: 1000 gives 100.0, and 1255 gives 125.5 because the arithmetic is
  // done in double.
  return static_cast<double>(own_team_resources(controller).cost_scale) * 100.0 / 1000.0;
}

Price team_price(const Controller& controller, EntityKind kind) {
  return price_of(kind, own_team_resources(controller).cost_scale);
}

}  // namespace orlix::bindings
