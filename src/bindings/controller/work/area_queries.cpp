#include "bindings/controller/work/area_queries.h"

#include <array>
#include <bitset>
#include <cmath>

#include "bindings/controller/work/vision.h"

namespace orlix::bindings {

namespace {

// The largest scan: radius 6, 13 x 13 positions with two ids each.
constexpr std::size_t kMaxScanIds = 2 * 13 * 13;

// The ids met so far in one scan: open addressing on the stack, at most a
// third full, so a scan allocates nothing for it and clears only the
// occupancy bits.
class SeenIds {
 public:
  // True the first time `id` is offered.
  bool insert(std::uint32_t id) {
    std::size_t slot = (id * 0x9E3779B1u) >> (32 - kBits);
    while (used_[slot]) {
      if (ids_[slot] == id) return false;
      slot = (slot + 1) & (kSlots - 1);
    }
    used_.set(slot);
    ids_[slot] = id;
    return true;
  }

 private:
  static constexpr unsigned kBits = 10;
  static constexpr std::size_t kSlots = std::size_t{1} << kBits;
  static_assert(kSlots >= 3 * kMaxScanIds);
  std::bitset<kSlots> used_;
  std::array<std::uint32_t, kSlots> ids_;  // read only where used_ is set
};

struct Scan {
  Pos centre;
  std::int64_t d;  // squared distance
  std::int32_t r;  // half the side of the square scanned
};

// The scan of the own unit for `dist_sq`, with the failures of the lists.
RuleResult<Scan> scan_of(OwnUnit unit, OptionalDistSq dist_sq) {
  const RuleResult<Viewer> viewer = viewer_of(unit);
  if (!viewer) return std::unexpected(viewer.error());
  if (dist_sq && *dist_sq > viewer->radius_sq) return rule_failure("dist_sq exceeds vision radius");
  const std::int32_t d = dist_sq.value_or(viewer->radius_sq);
  // The root of a negative d is not a number: nothing is scanned around it.
  const double root = std::ceil(std::sqrt(static_cast<double>(d)));
  const std::int32_t r = std::isnan(root) ? 0 : static_cast<std::int32_t>(root);
  return Scan{viewer->pos, d, r};
}

// Calls visit(Pos) for each on-map position of the scan in order. Offsets
// are added in 64 bits; the unit's position may be anywhere.
template <typename Visit>
void for_each_position(const GameMap& map, const Scan& scan, Visit visit) {
  for (std::int64_t dy = -scan.r; dy <= scan.r; ++dy) {
    const std::int64_t y = std::int64_t{scan.centre.y} + dy;
    if (y < 0 || y >= map.height()) continue;
    for (std::int64_t dx = -scan.r; dx <= scan.r; ++dx) {
      const std::int64_t x = std::int64_t{scan.centre.x} + dx;
      if (dx * dx + dy * dy > scan.d || x < 0 || x >= map.width()) continue;
      visit(Pos{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    }
  }
}

// Keeps, in order, the ids whose entity exists and passes `keep(kind)`.
template <typename Keep>
void keep_kinds(const Game& game, std::vector<std::uint32_t>& ids, Keep keep) {
  std::erase_if(ids, [&](std::uint32_t id) {
    const Entity* entity = game.get_entity(id);
    return entity == nullptr || !keep(entity_kind(*entity));
  });
}

}  // namespace

RuleResult<std::vector<Pos>> nearby_positions(const Game& game, OwnUnit unit, OptionalDistSq dist_sq) {
  const RuleResult<Scan> scan = scan_of(unit, dist_sq);
  if (!scan) return std::unexpected(scan.error());
  std::vector<Pos> positions;
  positions.reserve(static_cast<std::size_t>(2 * scan->r + 1) * static_cast<std::size_t>(2 * scan->r + 1));
  for_each_position(game.game_map, *scan, [&](Pos pos) { positions.push_back(pos); });
  return positions;
}

RuleResult<std::vector<std::uint32_t>> nearby_entity_ids(const Game& game, OwnUnit unit, OptionalDistSq dist_sq) {
  const RuleResult<Scan> scan = scan_of(unit, dist_sq);
  if (!scan) return std::unexpected(scan.error());
  std::vector<std::uint32_t> ids;
  SeenIds seen;
  for_each_position(game.game_map, *scan, [&](Pos pos) {
    const Tile& tile = game.tile_at(pos.x, pos.y);  // on the map: the scan has checked it
    if (tile.building && seen.insert(*tile.building)) ids.push_back(*tile.building);
    if (tile.builder_bot && seen.insert(*tile.builder_bot)) ids.push_back(*tile.builder_bot);
  });
  return ids;
}

void filter_unit_ids(const Game& game, std::vector<std::uint32_t>& ids) { keep_kinds(game, ids, is_unit); }

RuleResult<std::vector<Pos>> get_nearby_tiles(const Game& game, OwnUnit unit, OptionalDistSq dist_sq) {
  return nearby_positions(game, unit, dist_sq);
}

RuleResult<std::vector<std::uint32_t>> get_nearby_entities(const Game& game, OwnUnit unit, OptionalDistSq dist_sq) {
  return nearby_entity_ids(game, unit, dist_sq);
}

RuleResult<std::vector<std::uint32_t>> get_nearby_buildings(const Game& game, OwnUnit unit, OptionalDistSq dist_sq) {
  RuleResult<std::vector<std::uint32_t>> ids = nearby_entity_ids(game, unit, dist_sq);
  if (ids) keep_kinds(game, *ids, [](EntityKind kind) { return kind != EntityKind::BuilderBot; });
  return ids;
}

RuleResult<std::vector<std::uint32_t>> get_nearby_units(const Game& game, OwnUnit unit, OptionalDistSq dist_sq) {
  RuleResult<std::vector<std::uint32_t>> ids = nearby_entity_ids(game, unit, dist_sq);
  if (ids) filter_unit_ids(game, *ids);
  return ids;
}

std::vector<Pos> get_attackable_tiles_from(const Game& game, Pos position, Direction direction,
                                           TurretType turret_type) {
  return attackable_tiles_from(game, position.x, position.y, direction, turret_type);
}

bool can_fire_from(const Game& game, Pos position, Direction direction, TurretType turret_type, Pos target) {
  return target_valid_from(game, position.x, position.y, direction, turret_type, target.x, target.y);
}

}  // namespace orlix::bindings
