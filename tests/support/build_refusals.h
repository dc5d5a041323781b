#pragma once
// Every reason for which a build is refused, as one table over one small
// scene. The Controller's work tests and its Python tests both run it, so the
// typed actions, their can_ twins and the generic pair are held to the same
// list.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bindings/controller/work/build_actions.h"
#include "game/fault.h"
#include "game/removal.h"
#include "support/game_fixture.h"

namespace orlix::testing {

// A 12 x 10 open map with titanium ore at (4, 4) and axionite ore at (6, 4);
// core A (id 1) at (2, 2), core B (id 2) at (9, 7), A's builder bot (id 3)
// at (5, 5), A's gunner at (2, 7). Team A holds 500 titanium and 100
// axionite, enough for any one build.
struct BuildScene {
  Game game;
  std::uint32_t builder;
  std::uint32_t gunner;
};

inline BuildScene build_scene() {
  BuildScene scene{game_with_turn(rows_from({"............", "............", "............",
                                             "............", "....t.x.....", "............",
                                             "............", "............", "............",
                                             "............"}),
                                  {{2, 2, Team::A}, {9, 7, Team::B}}),
                   0, 0};
  scene.builder = place(scene.game, Team::A, {5, 5}, BuilderBot{});
  scene.gunner = place(scene.game, Team::A, {2, 7}, Gunner{});
  scene.game.team_resources(Team::A).axionite = 100;
  return scene;
}

// Moves a builder bot by hand, without the movement rules.
inline void put_builder(Game& game, std::uint32_t id, Pos to) {
  EntityCommon& common = entity_common(*game.get_entity(id));
  game.tile_at(common.x, common.y).builder_bot.reset();
  common.x = to.x;
  common.y = to.y;
  game.tile_at(to.x, to.y).builder_bot = id;
}

// Fills the team up to `count` units with builder bots on free tiles of the
// top two and bottom three rows, away from the tiles the tests build on.
inline void fill_units(Game& game, Team team, std::int32_t count) {
  for (const std::int32_t row : {0, 1, 9, 8, 7}) {
    for (std::int32_t x = 0; x < game.game_map.width(); ++x) {
      if (game.unit_count(team) >= count) return;
      const Tile& tile = game.tile_at(x, row);
      if (!tile.builder_bot && !tile.building) place(game, team, {x, row}, BuilderBot{});
    }
  }
  fault("no room for {} units", count);
}

// The unit's action cooldown, none once it is gone or for a non-unit.
inline std::optional<std::int32_t> action_cooldown_of(const Game& game, std::uint32_t id) {
  const Entity* entity = game.get_entity(id);
  const UnitState* unit = entity ? unit_state(*entity) : nullptr;
  return unit ? std::optional(unit->action_cooldown) : std::nullopt;
}

struct BuildRefusal {
  std::string name;
  EntityKind kind;
  Pos at;
  bindings::BuildExtra extra;
  // Changes the scene so that the build is refused; gives the id of the unit
  // that asks.
  std::function<std::uint32_t(BuildScene&)> refuse;
};

inline std::uint32_t as_builder(BuildScene& scene) { return scene.builder; }

inline const std::vector<BuildRefusal>& build_refusals() {
  using bindings::BuildExtra;
  using D = Direction;
  using K = EntityKind;
  static const std::vector<BuildRefusal> cases = {
      {"ActorIsACore", K::Road, {4, 4}, {}, [](BuildScene&) { return 1u; }},
      {"ActorIsATurret", K::Barrier, {3, 7}, {}, [](BuildScene& s) { return s.gunner; }},
      {"ActorIsGone", K::Conveyor, {6, 5}, D::North,
       [](BuildScene& s) {
         destroy_entity(s.game, s.builder);
         return s.builder;
       }},
      {"ActionCooldown", K::Foundry, {6, 5}, {},
       [](BuildScene& s) {
         entity_as<BuilderBot>(s.game, s.builder).unit.action_cooldown = 1;
         return s.builder;
       }},
      {"WestOfTheMap", K::Road, {-1, 5}, {},
       [](BuildScene& s) {
         put_builder(s.game, s.builder, {0, 5});
         return s.builder;
       }},
      {"OutOfRange", K::Launcher, {7, 5}, {}, as_builder},
      {"NorthOfTheMap", K::Splitter, {5, -1}, D::East,
       [](BuildScene& s) {
         put_builder(s.game, s.builder, {5, 0});
         return s.builder;
       }},
      {"EastOfTheMap", K::Road, {12, 5}, {},
       [](BuildScene& s) {
         put_builder(s.game, s.builder, {11, 5});
         return s.builder;
       }},
      {"SouthOfTheMap", K::Road, {5, 10}, {},
       [](BuildScene& s) {
         put_builder(s.game, s.builder, {5, 9});
         return s.builder;
       }},
      {"Wall", K::ArmouredConveyor, {6, 5}, D::South,
       [](BuildScene& s) {
         s.game.tile_at(6, 5).env = Environment::Wall;
         return s.builder;
       }},
      {"OwnTileForABarrier", K::Barrier, {5, 5}, {}, as_builder},
      {"EnemyBuilderBotOnTile", K::Gunner, {6, 5}, D::East,
       [](BuildScene& s) {
         place(s.game, Team::B, {6, 5}, BuilderBot{});
         return s.builder;
       }},
      {"OwnRoadOnTile", K::Road, {6, 5}, {},
       [](BuildScene& s) {
         place(s.game, Team::A, {6, 5}, Road{});
         return s.builder;
       }},
      {"EnemyConveyorOnTile", K::Bridge, {6, 6}, Pos{6, 8},
       [](BuildScene& s) {
         place(s.game, Team::B, {6, 6}, Conveyor{});
         return s.builder;
       }},
      {"BuildingIdWithoutEntity", K::Sentinel, {4, 6}, D::Northwest,
       [](BuildScene& s) {
         s.game.tile_at(4, 6).building = 999u;
         return s.builder;
       }},
      {"UnitCap", K::Breach, {6, 5}, D::North,
       [](BuildScene& s) {
         fill_units(s.game, Team::A, 50);
         return s.builder;
       }},
      {"TitaniumOneShort", K::Conveyor, {6, 5}, D::West,
       [](BuildScene& s) {
         s.game.team_resources(Team::A).cost_scale = 1500;
         s.game.team_resources(Team::A).titanium = 3;  // 4.5 truncated is 4
         return s.builder;
       }},
      {"AxioniteOneShort", K::ArmouredConveyor, {6, 5}, D::West,
       [](BuildScene& s) {
         s.game.team_resources(Team::A).cost_scale = 1500;
         s.game.team_resources(Team::A).axionite = 6;  // 7.5 truncated is 7
         return s.builder;
       }},
      {"ConveyorFacingNortheast", K::Conveyor, {6, 5}, D::Northeast, as_builder},
      {"SplitterFacingCentre", K::Splitter, {6, 5}, D::Centre, as_builder},
      {"GunnerFacingCentre", K::Gunner, {6, 5}, D::Centre, as_builder},
      {"BridgeOntoItself", K::Bridge, {6, 5}, Pos{6, 5}, as_builder},
      {"BridgeThreeAndOne", K::Bridge, {6, 5}, Pos{9, 6}, as_builder},
      {"BridgeOffTheMap", K::Bridge, {0, 5}, Pos{-1, 5},
       [](BuildScene& s) {
         put_builder(s.game, s.builder, {1, 5});
         return s.builder;
       }},
      {"HarvesterOnEmptyGround", K::Harvester, {6, 5}, {}, as_builder},
  };
  return cases;
}

}  // namespace orlix::testing
