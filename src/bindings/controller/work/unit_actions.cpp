/*
 * Carries out a unit's actions in two halves: a check that reads the game and returns a small plan
 * or a rule failure, and a commit that applies the plan. Plans hold ids, positions and flags
 * rather than pointers, so a commit looks up again whatever it needs. It does not repeat the
 * check's rules, so cooldowns, cost and targets must still be as the check found them. Builder bot
 * attacks and heals are paid for and recorded here, while moves, turret shots, throws and turns
 * are passed on to the game's own rules.
 */
#include "bindings/controller/work/unit_actions.h"

#include "bindings/controller/work/action_terms.h"
#include "game/action_rules.h"
#include "game/fault.h"
#include "game/health.h"
#include "game/movement.h"
#include "game/turret/turret_fire.h"
#include "game/turret/turret_geometry.h"

namespace orlix::bindings {

namespace {

constexpr const char* kCannotMove = "Cannot move";
constexpr const char* kCannotFire = "Cannot fire";
constexpr const char* kCannotHeal = "Cannot heal";
constexpr const char* kCannotLaunch = "Cannot launch";
constexpr const char* kUnknownId = "Unknown id";

// Zero or less means ready, so a cooldown of 1 already blocks the action.
bool ready(const UnitState& unit) { return unit.action_cooldown <= 0; }

// The acting builder bot after its own change; it cannot have gone, since
// nothing a builder bot does to a tile hits a builder bot.
BuilderBot& acting_bot(Game& game, std::uint32_t id) {
  Entity* entity = game.get_entity(id);
  BuilderBot* bot = entity ? std::get_if<BuilderBot>(entity) : nullptr;
  if (bot == nullptr) fault("internal error: entered unreachable code");
  return *bot;
}

void add_action_cooldown(Game& game, BuilderBot& bot) {
  // Adds to the cooldown first, so that the event carries the new value: a bot that was at 0 is
  // recorded with 1.
  bot.unit.action_cooldown += 1;
  game.recorder.append(event::ActionCooldown{.id = bot.common.id, .action_cooldown = bot.unit.action_cooldown});
}

RuleResult<FirePlan> builder_fire_check(const Game& game, const BuilderBot& bot, Pos target) {
  // A builder bot can only hit its own tile. This also makes tile_at below need no bounds test,
  // since the target equals the bot's position.
  if (!ready(bot.unit) || target != bot.common.pos()) return rule_failure(kCannotFire);
  if (!can_pay_flat(game.team_resources(bot.common.team), kBuilderAttackCost)) return rule_failure(kCannotFire);
  const Entity* building = building_on(game, game.tile_at(target.x, target.y));
  // An armoured conveyor is refused just like an empty tile, whichever team owns it.
  if (building == nullptr || entity_kind(*building) == EntityKind::ArmouredConveyor) {
    return rule_failure(kCannotFire);
  }
  return FirePlan{.unit = bot.common.id, .shooter = Shooter::BuilderBot, .target = target, .refined = false};
}

template <typename Turret>
RuleResult<FirePlan> turret_fire_check(const Game& game, const Turret& turret, Shooter shooter, Pos target) {
  // Cooldown and ammunition are tested before any geometry; one unit of ammunition is enough to
  // pass.
  if (!ready(turret.unit) || turret.ammo.ammo_amount < 1) return rule_failure(kCannotFire);
  const std::uint32_t id = turret.common.id;
  bool valid = false;
  switch (shooter) {
    case Shooter::Gunner:
      valid = gunner_target_valid(game, id, target.x, target.y);
      break;
    case Shooter::Sentinel:
      // The bounds test comes first, so the geometry rule is never asked about a sentinel target
      // off the map; the breach case does the same.
      valid = game.game_map.in_bounds(target) && sentinel_target_valid(game, id, target.x, target.y);
      break;
    case Shooter::Breach:
      valid = game.game_map.in_bounds(target) && breach_target_valid(game, id, target.x, target.y);
      break;
    // Leaves valid false, so this shooter would be refused; builder bots have their own check
    // above.
    case Shooter::BuilderBot:
      break;
  }
  if (!valid) return rule_failure(kCannotFire);
  return FirePlan{.unit = id,
                  .shooter = shooter,
                  .target = target,
                  .refined = turret.ammo.ammo_type == ResourceType::RefinedAxionite};
}

}  // namespace

// ---- Moving ----

RuleResult<MovePlan> can_move_check(const Game& game, OwnUnit unit, Direction direction) {
  // A missing unit and a unit of another kind both end as a null bot, and so share one text with a
  // bot still on move cooldown.
  const BuilderBot* bot = unit.entity ? std::get_if<BuilderBot>(unit.entity) : nullptr;
  if (bot == nullptr || bot->unit.move_cooldown > 0) return rule_failure(kCannotMove);
  const std::optional<Pos> destination = game.game_map.neighbour(bot->common.pos(), direction);
  // No neighbour means there is no tile to read, so this must precede tile_at.
  if (!destination) return rule_failure(kCannotMove);
  if (!game.tile_is_passable(game.tile_at(destination->x, destination->y), bot->common.team)) {
    return rule_failure(kCannotMove);
  }
  return MovePlan{.bot = unit.id, .destination = *destination};
}

RuleResult<void> commit_move(Game& game, const MovePlan& plan) {
  // The check ran under the same write borrow and found the builder bot, so
  // no second lookup is made here; move_builder_bot faults should it be gone.
  move_builder_bot(game, plan.bot, plan.destination.x, plan.destination.y);
  return {};
}

// ---- Firing ----

RuleResult<FirePlan> can_fire_check(const Game& game, OwnUnit unit, Pos target) {
  if (unit.entity == nullptr) return rule_failure(kUnknownId);
  const Entity& entity = *unit.entity;
  // The kind picks the variant alternative, so each std::get below matches what the entity holds.
  // Launchers get their own text because they act through another method.
  switch (entity_kind(entity)) {
    case EntityKind::BuilderBot:
      return builder_fire_check(game, std::get<BuilderBot>(entity), target);
    case EntityKind::Gunner:
      return turret_fire_check(game, std::get<Gunner>(entity), Shooter::Gunner, target);
    case EntityKind::Sentinel:
      return turret_fire_check(game, std::get<Sentinel>(entity), Shooter::Sentinel, target);
    case EntityKind::Breach:
      return turret_fire_check(game, std::get<Breach>(entity), Shooter::Breach, target);
    case EntityKind::Launcher:
      return rule_failure("Use launch() for launchers, not fire()");
    default:
      return rule_failure("Unit cannot fire");
  }
}

void commit_fire(Game& game, const FirePlan& plan) {
  const Pos target = plan.target;
  switch (plan.shooter) {
    case Shooter::BuilderBot: {
      // The team is copied out by value, so no reference to the bot is held while the game is
      // changed below.
      const Team team = entity_common(acting_bot(game, plan.unit)).team;
      game.team_resources(team).titanium -= kBuilderAttackCost;
      damage_building_at(game, target.x, target.y, kBuilderAttackDamage);
      game.recorder.append(event::BuilderAttack{.id = plan.unit});
      // The bot is looked up afresh after the damage has been dealt. The attack event is appended
      // before the cooldown event, and this order is what the recorder sees.
      add_action_cooldown(game, acting_bot(game, plan.unit));
      return;
    }
    case Shooter::Gunner:
      fire_gunner(game, plan.unit, target.x, target.y, plan.refined);
      return;
    case Shooter::Sentinel:
      fire_sentinel(game, plan.unit, target.x, target.y, plan.refined);
      return;
    case Shooter::Breach:
      // Unlike the other two turrets, a breach is fired without the plan's refined flag.
      fire_breach(game, plan.unit, target.x, target.y);
      return;
  }
}

// ---- Healing ----

RuleResult<HealPlan> can_heal_check(const Game& game, OwnUnit unit, Pos position) {
  const BuilderBot* bot = unit.entity ? std::get_if<BuilderBot>(unit.entity) : nullptr;
  if (bot == nullptr || !ready(bot->unit)) return rule_failure(kCannotHeal);
  // Bounds come before the tile is examined. With a squared reach of 2 a diagonal neighbour counts
  // (1 + 1 = 2), but a tile two steps straight away does not (4).
  if (!game.game_map.in_bounds(position) || !within(bot->common.pos(), position, kBuilderReachSq)) {
    return rule_failure(kCannotHeal);
  }
  const Team team = bot->common.team;
  // Without a damaged ally on the tile the heal is refused, so no titanium is spent for nothing.
  if (!tile_has_damaged_ally(game, position.x, position.y, team)) return rule_failure(kCannotHeal);
  if (!can_pay_flat(game.team_resources(team), kHealCost)) return rule_failure(kCannotHeal);
  return HealPlan{.bot = unit.id, .target = position};
}

void commit_heal(Game& game, const HealPlan& plan) {
  const Entity* healer = game.get_entity(plan.bot);
  if (healer == nullptr) fault("healer is not a unit");
  // The healer's team decides both who pays and whose entities heal_at treats.
  const Team team = entity_common(*healer).team;
  game.team_resources(team).titanium -= kHealCost;
  heal_at(game, plan.target.x, plan.target.y, team);
  add_action_cooldown(game, acting_bot(game, plan.bot));
}

// ---- Throwing ----

RuleResult<LaunchPlan> can_launch_check(const Game& game, OwnUnit unit, Pos bot_pos, Pos target) {
  if (unit.entity == nullptr) return rule_failure(kUnknownId);
  const EntityKind kind = entity_kind(*unit.entity);
  if (kind != EntityKind::Launcher) {
    // Other turrets and non-turrets get different texts; a core or builder bot falls in the second
    // group.
    return rule_failure(is_turret(kind) ? "Unit is not a launcher" : "Unit is not a turret");
  }
  const Launcher& launcher = std::get<Launcher>(*unit.entity);
  if (!ready(launcher.unit)) return rule_failure(kCannotLaunch);
  const Tile* pick_up = tile_on_map(game, bot_pos);
  // The null test must come first, as the last condition reads through the pointer. That condition
  // also makes the dereference of the bot's id below valid.
  if (pick_up == nullptr || !within(launcher.common.pos(), bot_pos, kLauncherPickUpSq) || !pick_up->builder_bot) {
    return rule_failure(kCannotLaunch);
  }
  if (!launcher_target_valid(game, unit.id, target.x, target.y)) return rule_failure(kCannotLaunch);
  const Entity* thrown = game.get_entity(*pick_up->builder_bot);
  // A tile that names a bot which does not exist is a broken game state, not a bot's mistake,
  // hence a fault instead of a rule failure.
  if (thrown == nullptr) fault("tile builder bot id missing entity {}", *pick_up->builder_bot);
  // Passability is judged for the thrown bot's team, not the launcher's, since either team's bot
  // may be picked up.
  if (!game.is_passable_at(target.x, target.y, entity_common(*thrown).team)) return rule_failure(kCannotLaunch);
  return LaunchPlan{.launcher = unit.id, .bot_pos = bot_pos, .target = target};
}

void commit_launch(Game& game, const LaunchPlan& plan) {
  const Tile* pick_up = tile_on_map(game, plan.bot_pos);
  // The plan keeps the pick-up position and not the bot's id, so the bot is found again here.
  // Should the tile have emptied since the check, this faults before anything is thrown.
  if (pick_up == nullptr || !pick_up->builder_bot) fault("can_launch was true but no builder bot at bot_pos");
  fire_launcher(game, plan.launcher, *pick_up->builder_bot, plan.target.x, plan.target.y);
}

// ---- Turning a gunner ----

RuleResult<RotatePlan> can_rotate_check(const Game& game, OwnUnit unit, Direction direction) {
  const Gunner* gunner = unit.entity ? std::get_if<Gunner>(unit.entity) : nullptr;
  if (gunner == nullptr) return rule_failure("Unit is not a gunner");
  // The direction is judged before cooldown and cost, so a pointless turn gets this text even when
  // the gunner is not ready or the team cannot pay.
  if (direction == Direction::Centre || direction == gunner->direction) {
    return rule_failure("Rotate direction must be a different compass direction");
  }
  if (!ready(gunner->unit)) return rule_failure("Cannot rotate");
  if (!can_pay_flat(game.team_resources(gunner->common.team), kGunnerRotationCost)) {
    return rule_failure("Not enough titanium to rotate");
  }
  return RotatePlan{.gunner = unit.id, .direction = direction};
}

// Payment and cooldown are not touched here; the whole turn is left to rotate_gunner.
void commit_rotate(Game& game, const RotatePlan& plan) { rotate_gunner(game, plan.gunner, plan.direction); }

}  // namespace orlix::bindings
