#include "game/build/build.h"
#include "game/build/build_steps.h"
#include "game/fault.h"

namespace orlix {

std::uint32_t spawn_builder_bot(Game& game, std::uint32_t core_id, std::int32_t x, std::int32_t y) {
  const Entity* core = game.get_entity(core_id);
  if (core == nullptr) fault("unknown core");
  const Team team = entity_common(*core).team;
  if (!game.game_map.in_bounds(x, y)) fault("builder spawn position out of bounds: {}", Pos{x, y});
  check_unit_cap(game, team);
  // Every check comes before the first change, so that a fault leaves no bot
  // without a tile and no spent titanium.
  if (game.game_map.at({x, y}).builder_bot) fault("tile already has builder bot");
  if (entity_kind(*core) != EntityKind::Core) fault("core id is not a core");
  check_upcoming_id(game);

  charge(game, team, EntityKind::BuilderBot);
  const std::uint32_t id = game.take_next_id();
  const Entity& bot =
      game.insert_entity(BuilderBot{.common = new_common(EntityKind::BuilderBot, id, team, {x, y})});
  game.recorder.append(event::EntitySnapshot{.entity = bot, .id = id});

  // Set, not added: a spawn always leaves the core exactly one round to wait.
  std::get<Core>(*game.get_entity(core_id)).unit.action_cooldown = 1;
  game.recorder.append(event::ActionCooldown{.id = core_id, .action_cooldown = 1});
  return id;
}

}  // namespace orlix
