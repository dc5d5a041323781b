#include "game/turret/turret_fire.h"

#include "game/action_rules.h"
#include "game/fault.h"
#include "game/health.h"
#include "game/turret/turret_geometry.h"

namespace orlix {

namespace {

// What stands on a tile, as read at one moment.
struct Occupants {
  std::optional<std::uint32_t> building;
  std::optional<std::uint32_t> builder_bot;
};

Occupants occupants_of(const Tile& tile) { return {tile.building, tile.builder_bot}; }

// A shot hits the builder bot on a tile, or the building when no bot stands
// there; an empty tile takes nothing.
void hit_tile(Game& game, const Occupants& on_tile, std::int32_t amount) {
  if (on_tile.builder_bot) {
    damage_entity(game, *on_tile.builder_bot, amount);
  } else if (on_tile.building) {
    damage_entity(game, *on_tile.building, amount);
  }
}

Pos position_of(const Entity& entity) { return entity_common(entity).pos(); }

// The fired-from position of a turret that must exist.
Pos turret_position(const Game& game, std::uint32_t id) {
  const Entity* turret = game.get_entity(id);
  if (turret == nullptr) fault("unknown turret");
  return position_of(*turret);
}

void stun(Game& game, std::uint32_t id, UnitState& unit) {
  unit.action_cooldown += kSentinelStun;
  unit.move_cooldown += kSentinelStun;
  game.recorder.append(event::ActionCooldown{id, unit.action_cooldown});
  game.recorder.append(event::MoveCooldown{id, unit.move_cooldown});
}

}  // namespace

void check_turret_shot(const Game& game, std::uint32_t id, std::int32_t ammo) {
  const Entity* turret = game.get_entity(id);
  if (turret == nullptr) fault("unknown turret id");
  if (!is_turret(entity_kind(*turret))) fault("not a turret");
  if (std::int64_t{turret_ammo(*turret)->ammo_amount} - ammo < 0) {
    fault("turret {} does not have enough ammo", id);
  }
}

void spend_turret_shot(Game& game, std::uint32_t id, std::int32_t ammo, std::int32_t cooldown) {
  check_turret_shot(game, id, ammo);
  Entity& turret = *game.get_entity(id);
  TurretAmmo& stock = *turret_ammo(turret);
  stock.ammo_amount -= ammo;
  if (stock.ammo_amount == 0) stock.ammo_type.reset();
  UnitState& unit = *unit_state(turret);
  unit.action_cooldown += cooldown;
  game.recorder.append(event::ActionCooldown{id, unit.action_cooldown});
}

void fire_gunner(Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty, bool refined) {
  if (!gunner_target_valid(game, id, tx, ty)) fault("fire_gunner target is not valid");
  const Pos gunner = turret_position(game, id);
  check_turret_shot(game, id, kGunnerShot.ammo);  // before the first change
  // A valid target lies in the grid.
  hit_tile(game, occupants_of(game.tile_at(tx, ty)),
           refined ? kGunnerRefinedDamage : kGunnerDamage);
  game.recorder.append(event::TurretShot{gunner, {tx, ty}});
  spend_turret_shot(game, id, kGunnerShot.ammo, kGunnerShot.cooldown);
}

void fire_sentinel(Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty, bool refined) {
  const Pos sentinel = turret_position(game, id);
  check_turret_shot(game, id, kSentinelShot.ammo);  // before the first change
  if (refined && game.game_map.in_bounds(tx, ty)) {
    // What the stun will look up must exist before the damage is dealt.
    const Occupants before = occupants_of(game.tile_at(tx, ty));
    for (const auto& slot : {before.building, before.builder_bot}) {
      if (slot && game.get_entity(*slot) == nullptr) {
        fault("tile entity id missing from entities: {}", *slot);
      }
    }
  }
  game.recorder.append(event::TurretShot{sentinel, {tx, ty}});
  if (game.game_map.in_bounds(tx, ty)) {
    hit_tile(game, occupants_of(game.tile_at(tx, ty)), kSentinelDamage);
    if (refined) {
      // Whatever the shot destroyed is no longer there to be stunned.
      const Occupants after = occupants_of(game.tile_at(tx, ty));
      for (const auto& slot : {after.building, after.builder_bot}) {
        if (!slot) continue;
        Entity* entity = game.get_entity(*slot);
        if (entity == nullptr) fault("tile entity id missing from entities: {}", *slot);
        if (UnitState* unit = unit_state(*entity)) stun(game, *slot, *unit);
      }
    }
  }
  spend_turret_shot(game, id, kSentinelShot.ammo, kSentinelShot.cooldown);
}

void fire_breach(Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty) {
  const Pos breach = turret_position(game, id);
  check_turret_shot(game, id, kBreachShot.ammo);  // before the first change
  const Pos target{tx, ty};
  game.recorder.append(event::TurretShot{breach, target});
  // Noted before the damage, so that a core covering several of the nine
  // tiles is hit once, and a bot on one of its tiles is spared.
  Occupants struck;
  if (game.game_map.in_bounds(target)) {
    struck = occupants_of(game.game_map.at(target));
    hit_tile(game, struck, kBreachDamage);
  }
  for (Direction direction : kNeighbourDirections) {
    const std::optional<Pos> neighbour = game.game_map.neighbour(target, direction);
    if (!neighbour || *neighbour == breach) continue;
    // Read only now: the hits before it may have destroyed what stood here.
    const Occupants here = occupants_of(game.game_map.at(*neighbour));
    const bool bot_struck = struck.builder_bot && here.builder_bot == struck.builder_bot;
    const bool building_struck = struck.building && here.building == struck.building;
    if (bot_struck || building_struck) continue;
    hit_tile(game, here, kBreachSplashDamage);
  }
  spend_turret_shot(game, id, kBreachShot.ammo, kBreachShot.cooldown);
}

void fire_launcher(Game& game, std::uint32_t id, std::uint32_t bot_id, std::int32_t tx,
                   std::int32_t ty) {
  Entity* entity = game.get_entity(bot_id);
  BuilderBot* bot = entity ? std::get_if<BuilderBot>(entity) : nullptr;
  if (bot == nullptr) fault("fire_launcher: bot_id {} is not a builder bot", bot_id);
  // Everything is checked before the bot moves, so a fault leaves it where it
  // stood.
  const Pos from = bot->common.pos();
  game.tile_at(from.x, from.y);
  game.tile_at(tx, ty);
  check_turret_shot(game, id, kLauncherThrow.ammo);
  game.move_bot(bot_id, {tx, ty});
  game.recorder.append(event::Move{bot_id, {tx, ty}});
  spend_turret_shot(game, id, kLauncherThrow.ammo, kLauncherThrow.cooldown);
}

void rotate_gunner(Game& game, std::uint32_t id, Direction direction) {
  Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown turret {}", id);
  Gunner* gunner = std::get_if<Gunner>(entity);
  if (gunner == nullptr) fault("rotate_gunner called on non-gunner {}", id);
  if (gunner->unit.action_cooldown > 0) fault("gunner {} cannot rotate yet", id);
  if (direction == Direction::Centre || direction == gunner->direction) {
    fault("gunner {} must rotate to a different compass direction", id);
  }
  TeamResources& team = game.team_resources(gunner->common.team);
  if (!can_pay_flat(team, kGunnerRotationCost)) {
    fault("team {} cannot afford gunner rotation", gunner->common.team);
  }
  team.titanium -= kGunnerRotationCost;
  gunner->direction = direction;
  gunner->unit.action_cooldown += 1;
  game.recorder.append(event::EntitySnapshot{*entity, id});
  game.recorder.append(event::ActionCooldown{id, gunner->unit.action_cooldown});
}

}  // namespace orlix
