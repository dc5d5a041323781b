#pragma once
// The actions of one unit: moving, firing, healing, throwing a builder bot and
// turning a gunner. Each check changes nothing and returns either the plan
// that its action carries out or the GameError text of the action; the `can_`
// twin of the action is whether the check passed. A commit trusts its plan and
// calls the rules, which meet a broken precondition only as an internal fault.

#include <cstdint>

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"
#include "game/rule_failure.h"
#include "game_map/values.h"

namespace orlix::bindings {

// ---- Moving ----
struct MovePlan {
  std::uint32_t bot;
  Pos destination;
};
// A builder bot without move cooldown steps onto a passable neighbour tile;
// CENTRE names its own tile, which it blocks itself. "Cannot move".
RuleResult<MovePlan> can_move_check(const Game& game, OwnUnit unit, Direction direction);
// Moves the bot; its move cooldown becomes 1.
RuleResult<void> commit_move(Game& game, const MovePlan& plan);

// ---- Firing ----
enum class Shooter : std::uint8_t { BuilderBot, Gunner, Sentinel, Breach };
struct FirePlan {
  std::uint32_t unit;
  Shooter shooter;
  Pos target;
  bool refined;  // a turret loaded with refined axionite
};
// A builder bot hits the building under itself for 2 titanium; a gunner,
// sentinel or breach with ammunition fires at a tile it may target. Texts:
// "Unknown id" (no unit), "Cannot fire", "Use launch() for launchers, not
// fire()" (any launcher, whatever its state), "Unit cannot fire" (a core).
RuleResult<FirePlan> can_fire_check(const Game& game, OwnUnit unit, Pos target);
void commit_fire(Game& game, const FirePlan& plan);

// ---- Healing ----
struct HealPlan {
  std::uint32_t bot;
  Pos target;
};
// A builder bot without action cooldown heals its team's damaged entities on
// a tile within d2 2 (its own tile included) for 1 titanium. "Cannot heal".
RuleResult<HealPlan> can_heal_check(const Game& game, OwnUnit unit, Pos position);
void commit_heal(Game& game, const HealPlan& plan);

// ---- Throwing ----
struct LaunchPlan {
  std::uint32_t launcher;
  Pos bot_pos;
  Pos target;
};
// A launcher without cooldown throws a builder bot of either team from within
// d2 2 onto a tile in its reach that is passable for that bot's team. Texts:
// "Unknown id", "Unit is not a launcher" (another turret), "Unit is not a
// turret", "Cannot launch".
RuleResult<LaunchPlan> can_launch_check(const Game& game, OwnUnit unit, Pos bot_pos, Pos target);
void commit_launch(Game& game, const LaunchPlan& plan);

// ---- Turning a gunner ----
struct RotatePlan {
  std::uint32_t gunner;
  Direction direction;
};
// Texts in the order tested: "Unit is not a gunner", "Rotate direction must be
// a different compass direction", "Cannot rotate", "Not enough titanium to
// rotate".
RuleResult<RotatePlan> can_rotate_check(const Game& game, OwnUnit unit, Direction direction);
void commit_rotate(Game& game, const RotatePlan& plan);

}  // namespace orlix::bindings
