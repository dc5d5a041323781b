#pragma once
// Small value types shared by every part of the engine: teams, ground,
// resources, compass directions, positions and resource stacks.

#include <array>
#include <compare>
#include <cstddef>
#include <climits>
#include <cstdint>
#include <optional>

namespace orlix {

// ---- Teams ----------------------------------------------------------------

enum class Team : std::uint8_t { A = 0, B = 1 };

inline constexpr std::uint8_t kNoTeamCode = 2;  // how "no team" is stored

constexpr std::size_t team_index(Team team) { return static_cast<std::size_t>(team); }
constexpr Team other_team(Team team) { return team == Team::A ? Team::B : Team::A; }

// ---- Ground and resources -------------------------------------------------

enum class Environment : std::uint8_t { Empty = 0, Wall = 1, OreTitanium = 2, OreAxionite = 3 };

enum class ResourceType : std::uint8_t { Titanium = 0, RawAxionite = 1, RefinedAxionite = 2 };

// One unit of resource travelling through the building network. Its id comes
// from the same counter as entity ids, so it is unique for the whole match.
struct ResourceStack {
  std::uint32_t id = 0;
  ResourceType resource_type = ResourceType::Titanium;

  friend bool operator==(const ResourceStack&, const ResourceStack&) = default;
};

// ---- Directions -----------------------------------------------------------

enum class Direction : std::uint8_t {
  North = 0,
  Northeast = 1,
  East = 2,
  Southeast = 3,
  South = 4,
  Southwest = 5,
  West = 6,
  Northwest = 7,
  Centre = 8,
};

struct Step {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};

// x grows to the east, y grows to the south.
constexpr Step step_of(Direction direction) {
  constexpr std::array<Step, 9> kSteps{{
      {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, 0}}};
  return kSteps[static_cast<std::size_t>(direction)];
}

constexpr Direction opposite(Direction direction) {
  if (direction == Direction::Centre) return Direction::Centre;
  return static_cast<Direction>((static_cast<std::uint8_t>(direction) + 4) % 8);
}

constexpr bool is_cardinal(Direction direction) {
  return direction == Direction::North || direction == Direction::East ||
         direction == Direction::South || direction == Direction::West;
}

// Every walk over the neighbours of a tile (or the nine tiles of a core) goes
// in this order, the centre last.
inline constexpr std::array<Direction, 8> kNeighbourDirections{
    Direction::North, Direction::Northeast, Direction::East, Direction::Southeast,
    Direction::South, Direction::Southwest, Direction::West, Direction::Northwest};
inline constexpr std::array<Direction, 9> kFootprintDirections{
    Direction::North, Direction::Northeast, Direction::East,      Direction::Southeast,
    Direction::South, Direction::Southwest, Direction::West,      Direction::Northwest,
    Direction::Centre};
inline constexpr std::array<Direction, 4> kCardinalDirections{
    Direction::North, Direction::East, Direction::South, Direction::West};

// ---- Positions ------------------------------------------------------------

// A grid position; ordered by x, then y (the resource distribution relies on
// this order to fix the order of its random draws).
struct Pos {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend auto operator<=>(const Pos&, const Pos&) = default;
};

// Neighbour positions are only formed next to tiles that lie on the map, whose
// coordinates are far from the int32 limits.
constexpr Pos operator+(Pos pos, Step step) { return {pos.x + step.dx, pos.y + step.dy}; }
constexpr Pos operator-(Pos pos, Step step) { return {pos.x - step.dx, pos.y - step.dy}; }

// Squared Euclidean distance, computed without wrap-around for every pair of
// int32 coordinates; distances beyond the int64 range saturate, which keeps
// every comparison with a radius exact.
constexpr std::int64_t distance_sq(Pos a, Pos b) {
  const auto span = [](std::int32_t p, std::int32_t q) -> std::uint64_t {
    return p > q ? std::uint64_t(std::int64_t{p} - q) : std::uint64_t(std::int64_t{q} - p);
  };
  const std::uint64_t dx = span(a.x, b.x);  // at most 2^32 - 1, so each square fits
  const std::uint64_t dy = span(a.y, b.y);
  const std::uint64_t d2 = dx * dx + dy * dy;  // may wrap only when both squares are huge
  constexpr auto kMax = static_cast<std::uint64_t>(INT64_MAX);
  if (dx * dx > kMax || dy * dy > kMax || d2 > kMax) return INT64_MAX;
  return static_cast<std::int64_t>(d2);
}

struct PosHash {
  std::size_t operator()(Pos pos) const noexcept {
    std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(pos.x)} << 32) |
                        static_cast<std::uint32_t>(pos.y);
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
  }
};

// ---- Map cores ------------------------------------------------------------

// A starting core as the map file gives it: the centre of its 3x3 footprint.
struct MapCore {
  std::int32_t x = 0;
  std::int32_t y = 0;
  Team team = Team::A;

  friend bool operator==(const MapCore&, const MapCore&) = default;
};

}  // namespace orlix
