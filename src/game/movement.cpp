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
  Tile& target = game.game_map.at(to);
  if (!game.tile_is_passable(target, bot->common.team)) fault("target tile is not passable");
  if (bot->unit.move_cooldown != 0) fault("assertion failed: bot.move_cooldown == 0");

  target.builder_bot = id;
  game.game_map.at(from).builder_bot.reset();
  bot->common.x = x;
  bot->common.y = y;
  bot->unit.move_cooldown = 1;
  game.recorder.append(event::Move{.id = id, .position = to});
  game.recorder.append(event::MoveCooldown{.id = id, .move_cooldown = 1});
}

}  // namespace orlix
