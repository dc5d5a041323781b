/*
 * Carries out one step of a builder bot. All preconditions are tested before the first change, so
 * a fault raised by them leaves position, cooldown and records as they were.
 */
#include "game/movement.h"

#include "game/fault.h"

namespace orlix {

void move_builder_bot(Game& game, std::uint32_t id, std::int32_t x, std::int32_t y) {
  Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown builder bot id {}", id);
  auto* bot = std::get_if<BuilderBot>(entity);
  if (bot == nullptr) fault("id {} is not a builder bot", id);

  const Pos from = bot->common.pos();
  const Pos to{x, y};
  if (from == to) fault("builder bot {} moved to its current position", id);
  if (!game.game_map.in_bounds(from)) fault("builder bot position out of bounds: {}", from);
  if (!game.game_map.in_bounds(to)) fault("target position out of bounds: {}", to);
  // Reading the tile relies on the bounds check just above. Passability is asked for the bot's own
  // team.
  if (!game.tile_is_passable(game.game_map.at(to), bot->common.team)) fault("target tile is not passable");
  if (bot->unit.move_cooldown != 0) fault("assertion failed: bot.move_cooldown == 0");

  // The bot pointer taken above is used again after this call, so the move must leave the entity
  // at the same address.
  game.move_bot(id, to);
  bot->unit.move_cooldown = 1;
  game.recorder.append(event::Move{.id = id, .position = to});
  game.recorder.append(event::MoveCooldown{.id = id, .move_cooldown = 1});
}

}  // namespace orlix
