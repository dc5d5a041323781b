/*
 * Works out which tiles a turret can aim at, without changing the game. Functions that take an id
 * read the turret's position and facing and, apart from gunner_target, hand them to the
 * position-based functions, which need no turret to stand there. The gunner follows a ray and
 * depends on what stands along it, while the other kinds are judged by distance and facing alone.
 * The tile list of a gunner is its plain ray, so a listed tile can still fail the target check.
 */
#include "game/turret/turret_geometry.h"

#include <cstdlib>

#include "game/fault.h"

namespace orlix {

namespace {

// Half the side of the square that the tile lists scan.
constexpr std::int32_t kWideSquareRadius = 6;    // sentinel and launcher
// Each radius must be at least the square root of the squared reach it serves, or the scan would
// miss valid tiles.
constexpr std::int32_t kBreachSquareRadius = 4;

// Widened so that offsets from any int32 position cannot overflow.
bool in_rect(std::int32_t width, std::int32_t height, std::int64_t x, std::int64_t y) {
  return x >= 0 && x < width && y >= 0 && y < height;
}

// A step of (1, 0) gives 1 and a step of (1, 1) gives 2; k steps cover a squared distance of k * k
// times this value.
std::int64_t step_length_sq(Step step) {
  return std::int64_t{step.dx} * step.dx + std::int64_t{step.dy} * step.dy;
}

bool holds_building_or_bot(const Tile& tile) { return tile.building || tile.builder_bot; }

// A band three tiles wide along the facing: the target lies within one tile
// of some point k steps ahead.
bool sentinel_covers(Pos turret, Step step, Pos target) {
  // The step must not be zero: m would be 0 and the loop below could run forever. The caller rules
  // out Centre before it calls.
  const std::int64_t m = step_length_sq(step);
  for (std::int64_t k = 1;; ++k) {
    const std::int64_t ahead_x = std::int64_t{turret.x} + k * step.dx;
    const std::int64_t ahead_y = std::int64_t{turret.y} + k * step.dy;
    // From (0, 0) with step (1, 0), a target at (3, 1) within reach matches at k = 2, being one
    // tile away from (2, 0) on both axes.
    if (std::llabs(target.x - ahead_x) <= 1 && std::llabs(target.y - ahead_y) <= 1) return true;
    // Looks one point ahead, so apart from the first point no band centre beyond the reach is
    // tried.
    if ((k + 1) * (k + 1) * m > kSentinelReachSq) return false;
  }
}

// The rules of the three kinds that aim at an area; both positions lie in the
// grid. The gunner's rule is gunner_reaches.
bool area_target_valid(TurretType type, Pos turret, Direction direction, Pos target) {
  const std::int64_t d2 = distance_sq(turret, target);
  const Step step = step_of(direction);
  if (type == TurretType::Sentinel) {
    // The order of these tests matters: sentinel_covers may run only once Centre is excluded.
    return direction != Direction::Centre && d2 > 0 && d2 <= kSentinelReachSq &&
           sentinel_covers(turret, step, target);
  }
  if (type == TurretType::Breach) {
    // In front of the breach or level with it.
    const std::int64_t ahead = (std::int64_t{target.x} - turret.x) * step.dx +
                               (std::int64_t{target.y} - turret.y) * step.dy;
    // The sign of the dot product tells front from back. For a breach at (5, 5) with step (1, 0),
    // a target at (5, 7) gives 0 and passes this test, while (4, 7) gives -1 and fails.
    return direction != Direction::Centre && d2 > 0 && d2 <= kBreachReachSq && ahead >= 0;
  }
  return d2 >= 1 && d2 <= kLauncherReachSq;  // the launcher aims anywhere around it
}

bool gunner_reaches(const Game& game, Pos gunner, Direction direction, Pos target) {
  const GameMap& map = game.game_map;
  for (Pos tile : gunner_ray(map.width(), map.height(), gunner.x, gunner.y, direction)) {
    // The target is tested before the blocking rule, because whatever occupies it would itself
    // block the line. A bare target tile is refused.
    if (tile == target) return holds_building_or_bot(map.at(tile));
    if (blocks_line_of_fire(game, tile.x, tile.y)) return false;
  }
  // The ray never met the target: it is off the line, beyond the reach or the gunner's own tile.
  return false;
}

const Entity& turret_entity(const Game& game, std::uint32_t id) {
  const Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown turret");
  if (!is_turret(entity_kind(*entity))) fault("not a turret");
  return *entity;
}

// An id that is missing or names no turret gets the general fault from turret_entity; the caller's
// text is used only for a turret of another kind.
const Entity& turret_of_kind(const Game& game, std::uint32_t id, EntityKind kind,
                             const char* wrong_kind_fault) {
  const Entity& turret = turret_entity(game, id);
  if (entity_kind(turret) != kind) fault(std::string(wrong_kind_fault));
  return turret;
}

TurretType turret_type_of(EntityKind kind) {
  switch (kind) {
    case EntityKind::Gunner: return TurretType::Gunner;
    case EntityKind::Sentinel: return TurretType::Sentinel;
    case EntityKind::Breach: return TurretType::Breach;
    // The default is right only for kinds that have already passed is_turret, as those from
    // turret_entity have.
    default: return TurretType::Launcher;
  }
}

// The facing a turret aims with; the launcher has none.
Direction aim_of(const Entity& turret) {
  const Direction* direction = facing(turret);
  // Centre serves as "no facing" here; the launcher's rule does not look at the direction.
  return direction ? *direction : Direction::Centre;
}

bool valid_from_turret(const Game& game, const Entity& turret, TurretType type, std::int32_t tx,
                       std::int32_t ty) {
  const EntityCommon& common = entity_common(turret);
  return target_valid_from(game, common.x, common.y, aim_of(turret), type, tx, ty);
}

}  // namespace

// ---- Lines of fire ----

std::vector<Pos> gunner_ray(std::int32_t width, std::int32_t height, std::int32_t x,
                            std::int32_t y, Direction direction) {
  std::vector<Pos> ray;
  // Needed for more than the empty answer: a zero step would keep k * k * m at 0 and the loop
  // would not end.
  if (direction == Direction::Centre) return ray;
  const Step step = step_of(direction);
  const std::int64_t m = step_length_sq(step);
  // Diagonal rays hold fewer tiles for the same reach: the third straight tile needs a squared
  // reach of 9, the third diagonal one 18.
  for (std::int64_t k = 1; k * k * m <= kGunnerReachSq; ++k) {
    const std::int64_t tx = std::int64_t{x} + k * step.dx;
    const std::int64_t ty = std::int64_t{y} + k * step.dy;
    // From a start inside the grid, a straight line that has left it cannot come back, so the walk
    // can stop. Tiles that pass fit in 32 bits, and the casts below lose nothing.
    if (!in_rect(width, height, tx, ty)) break;
    ray.push_back({static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)});
  }
  return ray;
}

bool blocks_line_of_fire(const Game& game, std::int32_t x, std::int32_t y) {
  const Tile& tile = game.tile_at(x, y);
  if (tile.builder_bot) return true;
  if (tile.building) {
    const Entity* building = game.get_entity(*tile.building);
    if (building == nullptr) fault("tile building id missing entity {}", *tile.building);
    // A marker lets the shot through. The building alone decides here, and the terrain under it is
    // not looked at.
    return entity_kind(*building) != EntityKind::Marker;
  }
  return tile.env == Environment::Wall;
}

// ---- Valid targets ----

bool target_valid_from(const Game& game, std::int32_t x, std::int32_t y, Direction direction,
                       TurretType type, std::int32_t tx, std::int32_t ty) {
  // Both rules below count on positions inside the grid, since the gunner's reads map tiles
  // directly.
  if (!game.game_map.in_bounds(x, y) || !game.game_map.in_bounds(tx, ty)) return false;
  if (type == TurretType::Gunner) return gunner_reaches(game, {x, y}, direction, {tx, ty});
  return area_target_valid(type, {x, y}, direction, {tx, ty});
}

bool gunner_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty) {
  const Entity& gunner =
      turret_of_kind(game, id, EntityKind::Gunner, "gunner_target_valid called on non-gunner");
  return valid_from_turret(game, gunner, TurretType::Gunner, tx, ty);
}

bool sentinel_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty) {
  const Entity& sentinel = turret_of_kind(game, id, EntityKind::Sentinel,
                                          "sentinel_target_valid called on non-sentinel");
  return valid_from_turret(game, sentinel, TurretType::Sentinel, tx, ty);
}

bool breach_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty) {
  const Entity& breach =
      turret_of_kind(game, id, EntityKind::Breach, "breach_target_valid called on non-breach");
  return valid_from_turret(game, breach, TurretType::Breach, tx, ty);
}

bool launcher_target_valid(const Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty) {
  const Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown turret");
  return valid_from_turret(game, *entity, TurretType::Launcher, tx, ty);
}

std::optional<Pos> gunner_target(const Game& game, std::uint32_t id) {
  const Entity& gunner =
      turret_of_kind(game, id, EntityKind::Gunner, "gunner_target called on non-gunner");
  const EntityCommon& common = entity_common(gunner);
  const GameMap& map = game.game_map;
  for (Pos tile : gunner_ray(map.width(), map.height(), common.x, common.y, aim_of(gunner))) {
    // The first occupied tile is the target, even if it holds only a marker, which would not block
    // a shot at something further on. This test must stay ahead of the blocking one, or an
    // occupied tile would end the search with no target.
    if (holds_building_or_bot(map.at(tile))) return tile;
    if (blocks_line_of_fire(game, tile.x, tile.y)) return std::nullopt;  // bare wall
  }
  return std::nullopt;
}

// ---- Tile lists ----

std::vector<Pos> attackable_tiles(const Game& game, std::uint32_t id) {
  const Entity& turret = turret_entity(game, id);
  const EntityCommon& common = entity_common(turret);
  return attackable_tiles_from(game, common.x, common.y, aim_of(turret),
                               turret_type_of(entity_kind(turret)));
}

std::vector<Pos> attackable_tiles_from(const Game& game, std::int32_t x, std::int32_t y,
                                       Direction direction, TurretType type) {
  const GameMap& map = game.game_map;
  if (!map.in_bounds(x, y)) return {};
  // The ray is returned whole, including tiles behind a wall or a building, because occupancy is
  // not consulted for lists.
  if (type == TurretType::Gunner) return gunner_ray(map.width(), map.height(), x, y, direction);
  const std::int32_t r = type == TurretType::Breach ? kBreachSquareRadius : kWideSquareRadius;
  std::vector<Pos> tiles;
  // Rows run from low to high y and each row from low to high x, which fixes the order of the
  // result.
  for (std::int32_t ty = y - r; ty <= y + r; ++ty) {
    for (std::int32_t tx = x - r; tx <= x + r; ++tx) {
      // The bounds test comes first because the square can stick out over the edge and the area
      // rule expects both positions in the grid.
      if (map.in_bounds(tx, ty) && area_target_valid(type, {x, y}, direction, {tx, ty})) {
        tiles.push_back({tx, ty});
      }
    }
  }
  return tiles;
}

}  // namespace orlix
