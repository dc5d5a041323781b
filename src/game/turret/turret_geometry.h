#pragma once
// Which tiles a turret may fire at, and the tile lists that bots query. Every
// operation here only reads the game state.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/game.h"
#include "game_map/values.h"

namespace orlix {

// Names a turret kind without a turret, for the "what if" queries of bots.
enum class TurretType : std::uint8_t { Gunner = 0, Sentinel = 1, Breach = 2, Launcher = 3 };

// ---- Reach (squared distances) ----
inline constexpr std::int64_t kGunnerReachSq = 13;    // three tiles straight, two diagonally
inline constexpr std::int64_t kSentinelReachSq = 32;
inline constexpr std::int64_t kBreachReachSq = 13;
inline constexpr std::int64_t kLauncherReachSq = 26;

// ---- Lines of fire ----
// The tiles a gunner at (x, y) facing `direction` fires along, nearest first,
// cut at the edge of the grid; empty when the direction is CENTRE. The turret's
// own position need not lie in the grid.
std::vector<Pos> gunner_ray(std::int32_t width, std::int32_t height, std::int32_t x,
                            std::int32_t y, Direction direction);
// A builder bot, or a building other than a marker, or bare WALL ground stops
// a gunner's shot. Off the grid it is an internal fault.
bool blocks_line_of_fire(const Game& game, std::int32_t x, std::int32_t y);

// ---- Valid targets ----
// Whether a turret of `type` at (x, y) facing `direction` may fire at (tx, ty);
// false unless both positions lie in the grid. The launcher ignores
// `direction`.
bool target_valid_from(const Game& game, std::int32_t x, std::int32_t y, Direction direction,
                       TurretType type, std::int32_t tx, std::int32_t ty);
// The same rules for an existing turret of the named kind, at its position and
// facing.
bool gunner_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty);
bool sentinel_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty);
bool breach_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty);
// Takes the position of any entity, not only a launcher's.
bool launcher_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty);
// The first tile along the gunner's ray that holds a building (a marker
// included) or a builder bot, unless something blocks the shot before it.
std::optional<Pos> gunner_target(const Game& game, std::uint32_t id);

// ---- Tile lists ----
// Every tile the turret may fire at: a gunner's whole ray whatever stands on
// it, otherwise attackable_tiles_from at its position and facing (CENTRE for a
// launcher).
std::vector<Pos> attackable_tiles(const Game& game, std::uint32_t id);
// The gunner's ray, or the tiles of the square around (x, y) (radius 6 for
// sentinel and launcher, 4 for breach) that pass the type's rule, row by row
// from the top, each row from the left. Empty when (x, y) is off the grid.
std::vector<Pos> attackable_tiles_from(const Game& game, std::int32_t x, std::int32_t y,
                                       Direction direction, TurretType type);

}  // namespace orlix
