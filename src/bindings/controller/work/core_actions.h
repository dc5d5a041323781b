#pragma once
// The remaining actions: a core converting axionite and spawning builder bots,
// removing own buildings and markers, placing markers, self-destruction,
// resignation and the indicator marks. As for the unit actions, each check
// changes nothing and returns the plan its commit carries out, or the action's
// GameError text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bindings/controller/work/end_turn.h"
#include "bindings/controller/work/own_unit.h"
#include "game/game.h"
#include "game/rule_failure.h"
#include "game_map/values.h"

namespace orlix::bindings {

// ---- Converting axionite into titanium, 1 to 4 ----
struct ConvertPlan {
  Team team;
  std::int32_t amount;
};
// Texts in the order tested: "Cannot convert a negative amount of axionite",
// "Unit is not a core", "Cannot convert more axionite than you have".
RuleResult<ConvertPlan> check_convert(const Game& game, OwnUnit unit, std::int32_t amount);
// Moves the collected totals along with the stock. Records nothing.
void commit_convert(Game& game, const ConvertPlan& plan);

// ---- Spawning ----
struct SpawnPlan {
  std::uint32_t core;
  Pos position;
};
// A ready core spawns on one of its nine tiles that no builder bot holds,
// under the unit cap, paying the scaled builder bot price. "Cannot spawn".
RuleResult<SpawnPlan> can_spawn_check(const Game& game, OwnUnit unit, Pos position);
// The new builder bot's id.
std::uint32_t commit_spawn(Game& game, const SpawnPlan& plan);

// ---- Destroying own buildings ----
struct DestroyPlan {
  Pos building_pos;
};
// A builder bot removes any own building but a core within d2 2; the other
// units remove only their team's markers within their marker range. No
// cooldown, no cost. "Cannot destroy".
RuleResult<DestroyPlan> can_destroy_check(const Game& game, OwnUnit unit, Pos building_pos);
void commit_destroy(Game& game, const DestroyPlan& plan);

// ---- Markers ----
struct MarkerPlan {
  std::uint32_t unit;
  Team team;
  Pos position;
  std::uint32_t value;
};
// One marker a round, on open ground or over the team's own marker, within
// the unit's marker range. "Cannot place marker". The twin's check takes no
// value; the plan then carries 0.
RuleResult<MarkerPlan> can_place_marker_check(const Game& game, OwnUnit unit, Pos position);
RuleResult<MarkerPlan> check_place_marker(const Game& game, OwnUnit unit, Pos position, std::uint32_t value);
// Places or rewrites the marker and marks the unit as having placed one.
void commit_place_marker(Game& game, const MarkerPlan& plan);

// ---- Leaving the match ----
// Both are tested under the write borrow. Texts: "Unknown unit", then "Unit
// is not a unit" (self-destruction) or "No core found" (resignation).
struct SelfDestructPlan {
  std::uint32_t unit;
};
RuleResult<SelfDestructPlan> check_self_destruct(const Game& game, OwnUnit unit);
EndTurn commit_self_destruct(Game& game, const SelfDestructPlan& plan);

inline constexpr std::size_t kResignMessageLength = 500;  // code points kept
struct ResignPlan {
  Team team;
  std::uint32_t core;  // the team's core with the lowest id
  std::optional<std::string> message;  // its first kResignMessageLength code points
};
RuleResult<ResignPlan> check_resign(const Game& game, OwnUnit unit, std::optional<std::string_view> message);
// Stores the team and the message, replacing any earlier ones, and destroys
// the core.
EndTurn commit_resign(Game& game, const ResignPlan& plan);
// The first `count` code points of UTF-8 text.
std::string_view first_code_points(std::string_view utf8, std::size_t count);

// ---- Indicator marks ----
// Recorded unchanged under the write borrow, with no test at all: not the
// unit's existence, nor the map, nor the colour range. The plan is the event.
RuleResult<event::IndicatorDot> check_draw_indicator_dot(const Game& game, OwnUnit unit, Pos pos, std::int32_t r,
                                                         std::int32_t g, std::int32_t b);
void commit_draw_indicator_dot(Game& game, const event::IndicatorDot& dot);
RuleResult<event::IndicatorLine> check_draw_indicator_line(const Game& game, OwnUnit unit, Pos pos_a, Pos pos_b,
                                                           std::int32_t r, std::int32_t g, std::int32_t b);
void commit_draw_indicator_line(Game& game, const event::IndicatorLine& line);

}  // namespace orlix::bindings
