#pragma once
// The turrets' actions: firing, throwing a builder bot and turning a gunner.
// The Controller has checked the turret's kind, cooldown, ammunition, target
// and the team's titanium; a broken precondition is an internal fault.

#include <cstdint>

#include "game/game.h"
#include "game_map/values.h"

namespace orlix {

// What one shot takes from the turret: ammunition, and the action cooldown
// it adds.
struct ShotCost {
  std::int32_t ammo;
  std::int32_t cooldown;
};
inline constexpr ShotCost kGunnerShot{2, 1};
inline constexpr ShotCost kSentinelShot{10, 3};
inline constexpr ShotCost kBreachShot{5, 1};
inline constexpr ShotCost kLauncherThrow{0, 1};

inline constexpr std::int32_t kGunnerDamage = 10;
inline constexpr std::int32_t kGunnerRefinedDamage = 40;
inline constexpr std::int32_t kSentinelDamage = 18;
inline constexpr std::int32_t kSentinelStun = 5;  // added to both cooldowns
inline constexpr std::int32_t kBreachDamage = 40;
inline constexpr std::int32_t kBreachSplashDamage = 20;

// Faults unless `id` names a turret that holds at least `ammo` rounds; changes
// nothing. The shots run it before their first change.
void check_turret_shot(const Game& game, std::uint32_t id, std::int32_t ammo);

// Takes `ammo` rounds of ammunition (clearing the ammunition type when none is
// left) and adds `cooldown` to the turret's action cooldown. Records
// ActionCooldown.
void spend_turret_shot(Game& game, std::uint32_t id, std::int32_t ammo, std::int32_t cooldown);

// 10 damage (40 with refined ammunition) to the builder bot on the target, or
// else its building. Records TurretShot, the damage, then ActionCooldown.
void fire_gunner(Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty, bool refined);

// 18 damage to the builder bot on the target, or else its building; refined
// ammunition then stuns every unit left on the tile, the building first.
// Records TurretShot first and the sentinel's ActionCooldown last.
void fire_sentinel(Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty, bool refined);

// 40 damage to the target and 20 to each of its eight neighbours, sparing the
// breach's own tile and whatever the target tile held (so a core is hit once).
// Teams do not matter.
void fire_breach(Game& game, std::uint32_t id, std::int32_t tx, std::int32_t ty);

// Moves builder bot `bot_id` onto (tx, ty), which the caller has found
// passable; the bot's cooldowns stay as they are. Records Move, then the
// launcher's ActionCooldown.
void fire_launcher(Game& game, std::uint32_t id, std::uint32_t bot_id, std::int32_t tx,
                   std::int32_t ty);

// Turns the gunner to `direction` for kGunnerRotationCost titanium
// (game/action_rules.h). Records EntitySnapshot, then ActionCooldown.
void rotate_gunner(Game& game, std::uint32_t id, Direction direction);

}  // namespace orlix
