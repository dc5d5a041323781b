#pragma once
// Small games for tests: a grid drawn as text and entities placed straight
// into the state, without going through the rules; and the team resources
// printed by field when a comparison fails.

#include <cstdint>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/build/cost_table.h"
#include "game/entity.h"
#include "game/game.h"
#include "game/team_resources.h"

namespace orlix {

// Found by GoogleTest beside the type, so EXPECT_EQ on team resources shows
// the five counters instead of the struct's bytes.
inline void PrintTo(const TeamResources& team, std::ostream* out) {
  *out << "{titanium " << team.titanium << ", axionite " << team.axionite << ", titanium_collected "
       << team.titanium_collected << ", axionite_collected " << team.axionite_collected << ", cost_scale "
       << team.cost_scale << "}";
}

}  // namespace orlix

namespace orlix::testing {

// '.' empty, '#' wall, 't' titanium ore, 'x' axionite ore; one string a row.
inline std::vector<EnvironmentRow> rows_from(std::initializer_list<std::string_view> layout) {
  std::vector<EnvironmentRow> rows;
  for (std::string_view line : layout) {
    EnvironmentRow row;
    for (char c : line) {
      switch (c) {
        case '#': row.push_back(Environment::Wall); break;
        case 't': row.push_back(Environment::OreTitanium); break;
        case 'x': row.push_back(Environment::OreAxionite); break;
        default: row.push_back(Environment::Empty); break;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// An open grid of the given size.
inline std::vector<EnvironmentRow> open_rows(int width, int height) {
  return std::vector<EnvironmentRow>(static_cast<std::size_t>(height),
                                     EnvironmentRow(static_cast<std::size_t>(width), Environment::Empty));
}

// A game on the rows with the given cores and its first turn already opened,
// so that rules may record events at once.
inline Game game_with_turn(const std::vector<EnvironmentRow>& rows, const std::vector<MapCore>& cores,
                           std::uint64_t seed = 1, bool strip_mode = false) {
  Game game = new_game(rows, cores, seed, strip_mode);
  game.recorder.new_turn();
  return game;
}

// Puts an entity of the kind of `fields` at `pos` for `team` with a fresh id and
// full hp from the cost table, through Game::insert_entity, so that the tiles,
// the unit order and the harvester list are updated the way the rules would.
// It comes for free: the team's cost scale stays where the test set it.
// Returns the new id.
template <typename Kind>
std::uint32_t place(Game& game, Team team, Pos pos, Kind fields = {}) {
  const std::uint32_t id = game.take_next_id();
  Entity entity{std::move(fields)};
  const EntityKind kind = entity_kind(entity);
  entity_common(entity) = EntityCommon{.id = id, .x = pos.x, .y = pos.y, .hp = cost_of(kind).hp,
                                       .max_hp = cost_of(kind).hp, .team = team};
  TeamResources& resources = game.team_resources(team);
  const std::int32_t scale = resources.cost_scale;
  game.insert_entity(std::move(entity));
  resources.cost_scale = scale;
  return id;
}

// Takes an entity out through Game::erase_entity, recording nothing and, like
// place, leaving the team's cost scale where it was.
inline void take_out(Game& game, std::uint32_t id) {
  const Entity* entity = game.get_entity(id);
  if (entity == nullptr) return;
  TeamResources& resources = game.team_resources(entity_common(*entity).team);
  const std::int32_t scale = resources.cost_scale;
  game.erase_entity(id);
  resources.cost_scale = scale;
}

template <typename Kind>
Kind& entity_as(Game& game, std::uint32_t id) {
  return std::get<Kind>(*game.get_entity(id));
}

// The events of the current turn.
inline const std::vector<RecorderEvent>& current_events(const Game& game) {
  return game.recorder.turns().back();
}

}  // namespace orlix::testing
