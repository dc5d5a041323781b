/*
 * Carries out the builds of a builder bot as one fixed sequence: the checks that can fault, then
 * the changes to the game. The entry points differ only in the entity they describe. Most hand a
 * partly filled entity to build_with, which wraps it in the maker that the shared template calls;
 * the harvester brings its own maker. Payment, marker removal, id and placement then follow in
 * that order on the same Game.
 */
#include "game/build/build.h"

#include "game/build/build_steps.h"
#include "game/build/cost_table.h"

namespace orlix {

namespace {

// Every build takes the same steps; `make(id, team)` gives the new entity and
// may fault (a harvester off ore), so it runs with the checks, on the id the
// build is about to take, before anything changes.
template <typename Make>
std::uint32_t build(Game& game, std::uint32_t builder_id, EntityKind kind, std::int32_t x,
                    std::int32_t y, Make make) {
  // The team is the builder's own, never an argument. This lookup faults only on an unknown id;
  // the entity's kind is checked further down.
  const Team team = builder_team(game, builder_id);
  if (cost_of(kind).unit_cap) check_unit_cap(game, team);
  check_build_tile(game, x, y);
  Entity entity = make(game.upcoming_id(), team);
  check_upcoming_id(game);
  // place_building takes the builder out of its variant as a BuilderBot, so a wrong kind has to be
  // caught here, before the team has paid.
  check_builder_bot(game, builder_id);

  charge(game, team, kind);  // at the scale before this build's own increment
  // check_build_tile lets a marker pass as if the tile were free, so it has to go before the new
  // building is inserted.
  clear_marker_at(game, x, y);
  // The entity already carries this number from upcoming_id, so nothing between the two calls may
  // take an id.
  const std::uint32_t id = game.take_next_id();
  place_building(game, builder_id, std::move(entity));
  return id;
}

// A build of a kind whose fields all come from the call.
template <typename Kind>
std::uint32_t build_with(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                         Kind fields) {
  // Read from the variant alternative, so the kind that is priced and checked cannot differ from
  // the entity that is placed.
  const EntityKind kind = entity_kind(Entity{fields});
  return build(game, builder_id, kind, x, y, [&](std::uint32_t id, Team team) {
    // The id and team are known only inside build, so the common part is filled in here. The
    // fields are then moved out, which is why the maker may run only once.
    fields.common = new_common(kind, id, team, {x, y});
    return Entity{std::move(fields)};
  });
}

}  // namespace

std::uint32_t build_road(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y) {
  return build_with(game, builder_id, x, y, Road{});
}

std::uint32_t build_barrier(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y) {
  return build_with(game, builder_id, x, y, Barrier{});
}

std::uint32_t build_foundry(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y) {
  return build_with(game, builder_id, x, y, Foundry{});
}

std::uint32_t build_launcher(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y) {
  return build_with(game, builder_id, x, y, Launcher{});
}

std::uint32_t build_harvester(Game& game, std::uint32_t builder_id, std::int32_t x,
                              std::int32_t y) {
  // The ore depends on the ground under the tile, so the maker needs the game and the position,
  // not just ready-made fields.
  return build(game, builder_id, EntityKind::Harvester, x, y, [&](std::uint32_t id, Team team) {
    return Entity{new_harvester(game, id, team, x, y)};
  });
}

std::uint32_t build_conveyor(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                             Direction direction) {
  return build_with(game, builder_id, x, y, Conveyor{.direction = direction});
}

std::uint32_t build_splitter(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                             Direction direction) {
  return build_with(game, builder_id, x, y, Splitter{.direction = direction});
}

std::uint32_t build_armoured_conveyor(Game& game, std::uint32_t builder_id, std::int32_t x,
                                      std::int32_t y, Direction direction) {
  return build_with(game, builder_id, x, y, ArmouredConveyor{.direction = direction});
}

std::uint32_t build_gunner(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                           Direction direction) {
  return build_with(game, builder_id, x, y, Gunner{.direction = direction});
}

std::uint32_t build_sentinel(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                             Direction direction) {
  return build_with(game, builder_id, x, y, Sentinel{.direction = direction});
}

std::uint32_t build_breach(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                           Direction direction) {
  return build_with(game, builder_id, x, y, Breach{.direction = direction});
}

std::uint32_t build_bridge(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                           std::int32_t tx, std::int32_t ty) {
  // The target is stored as given; the checks in build look only at the bridge's own tile.
  return build_with(game, builder_id, x, y, Bridge{.target = {tx, ty}});
}

}  // namespace orlix
