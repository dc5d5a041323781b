#pragma once
// Small scenes for snippet cases.

#include <cstdint>

#include "python_harness.h"
#include "support/game_fixture.h"

namespace orlix::testing::py {

// A 12 x 10 open map: core_a (id 1) at (2, 2), core_b (id 2) at (9, 7),
// bot_a at (5, 5), bot_b at (6, 5), gunner_a at (2, 7) and launcher_b at
// (9, 3); both teams at the given cost scales.
inline Scene standard_scene(std::int32_t scale_a = 1000, std::int32_t scale_b = 1000) {
  Scene scene{game_with_turn(open_rows(12, 10), {{2, 2, Team::A}, {9, 7, Team::B}}), {}};
  Game& game = scene.game;
  scene.units = {{"core_a", 1}, {"core_b", 2}};
  scene.units["bot_a"] = place(game, Team::A, {5, 5}, BuilderBot{});
  scene.units["bot_b"] = place(game, Team::B, {6, 5}, BuilderBot{});
  scene.units["gunner_a"] = place(game, Team::A, {2, 7}, Gunner{});
  scene.units["launcher_b"] = place(game, Team::B, {9, 3}, Launcher{});
  game.team_resources(Team::A).cost_scale = scale_a;
  game.team_resources(Team::B).cost_scale = scale_b;
  return scene;
}

// The standard scene plus `ghost`: a Controller for a builder bot of team A
// that has been taken off the map (as after self-destruction).
inline Scene scene_with_ghost() {
  Scene scene = standard_scene();
  const std::uint32_t ghost = place(scene.game, Team::A, {4, 8}, BuilderBot{});
  take_out(scene.game, ghost);
  scene.units["ghost"] = ghost;
  return scene;
}

}  // namespace orlix::testing::py
