// Time per call of distribute_resources on a dense, busy network, next to one
// plain scan over the same grid (every building looked up once) measured in the
// same run, at two sizes to show the cost per building staying flat.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/support/game_fixture.h"
#include "bench_clock.h"
#include "game/distribute/distribute.h"
#include "game/end_of_round.h"

namespace {

using namespace orlix;

struct Network {
  Game game;
  std::size_t buildings = 0;
};

// Groups of eight rows: a titanium lane and a raw axionite lane (harvesters in
// column 0, conveyors east into a column of cores on the east edge), splitters
// on the axionite lane feeding the titanium lane, one foundry per axionite lane
// with its own titanium harvester, and a row of harvesters feeding the next
// group's titanium lane.
Network dense_network(std::int32_t size) {
  std::vector<EnvironmentRow> rows(static_cast<std::size_t>(size),
                                   EnvironmentRow(static_cast<std::size_t>(size), Environment::Empty));
  const auto ore = [&](std::int32_t x, std::int32_t y, Environment env) {
    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = env;
  };
  std::vector<MapCore> cores;
  for (std::int32_t y = 1; y + 1 < size; y += 3) {
    cores.push_back({size - 2, y, cores.size() % 2 == 0 ? Team::A : Team::B});
  }
  const std::int32_t covered_rows = cores.back().y + 2;  // rows that end in a core
  const std::int32_t lane_end = size - 4;                // last conveyor, pointing into a core
  const std::int32_t foundry_x = size - 8;

  std::vector<std::int32_t> groups;
  for (std::int32_t y0 = 0; y0 + 2 < covered_rows; y0 += 8) groups.push_back(y0);
  for (std::int32_t y0 : groups) {
    ore(0, y0, Environment::OreTitanium);
    ore(0, y0 + 1, Environment::OreAxionite);
    ore(foundry_x, y0 + 2, Environment::OreTitanium);
    if (y0 + 8 + 2 < covered_rows) {
      for (std::int32_t x = 2; x < lane_end; x += 8) ore(x, y0 + 7, Environment::OreTitanium);
    }
  }

  Network network{new_game(rows, cores, 1, false)};
  Game& game = network.game;
  game.recorder.new_turn();
  const auto put = [&](Pos pos, auto fields) {
    testing::place(game, Team::A, pos, fields);
    ++network.buildings;
  };
  for (std::int32_t y0 : groups) {
    put(Pos{0, y0}, Harvester{.ore = ResourceType::Titanium});
    put(Pos{0, y0 + 1}, Harvester{.ore = ResourceType::RawAxionite});
    for (std::int32_t x = 1; x <= lane_end; ++x) {
      put(Pos{x, y0}, Conveyor{.direction = Direction::East});
      if (x == foundry_x) put(Pos{x, y0 + 1}, Foundry{});
      else if (x % 8 == 4) put(Pos{x, y0 + 1}, Splitter{.direction = Direction::East});
      else put(Pos{x, y0 + 1}, Conveyor{.direction = Direction::East});
    }
    put(Pos{foundry_x, y0 + 2}, Harvester{.ore = ResourceType::Titanium});
    if (y0 + 8 + 2 < covered_rows) {
      for (std::int32_t x = 2; x < lane_end; x += 8) put(Pos{x, y0 + 7}, Harvester{.ore = ResourceType::Titanium});
    }
  }
  return network;
}

void end_round(Game& game) {
  end_round_cooldowns(game);
  ++game.round;
  game.recorder.new_turn();
}

std::size_t moves_recorded(const Game& game) {
  std::size_t moves = 0;
  for (const auto& turn : game.recorder.turns()) {
    for (const RecorderEvent& event : turn) {
      if (const auto* m = std::get_if<event::ResourceMoves>(&event)) moves += m->moves.size();
    }
  }
  return moves;
}

void measure(std::int32_t size) {
  constexpr int kWarmRounds = 200;  // lanes fill and settle
  constexpr int kCalls = 400;
  constexpr int kRepeats = 5;

  Network network = dense_network(size);
  for (int r = 0; r < kWarmRounds; ++r) {
    distribute_resources(network.game);
    end_round(network.game);
  }

  double best = 1e300;
  std::size_t moves_per_call = 0;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    Game game = network.game;  // the same settled state for every repeat
    const std::size_t moves_before = moves_recorded(game);
    std::chrono::duration<double> total{};
    for (int call = 0; call < kCalls; ++call) {
      const auto start = std::chrono::steady_clock::now();
      distribute_resources(game);
      total += std::chrono::steady_clock::now() - start;
      end_round(game);
    }
    best = std::min(best, total.count() / kCalls);
    moves_per_call = (moves_recorded(game) - moves_before) / kCalls;
  }

  const Game& game = network.game;
  const double scan = orlix::bench::seconds_per_call(
      [&] {
        std::size_t kinds = 0;
        for (const Tile& tile : game.game_map.tiles()) {
          if (tile.building) kinds += game.get_entity(*tile.building)->index();
        }
        orlix::bench::keep(kinds);
      },
      2000);

  std::printf("%3dx%-3d %5zu buildings %5zu moves/call  distribute %8.1f us  plain scan %6.1f us  "
              "ratio %5.1f  %5.1f ns/building\n",
              size, size, network.buildings, moves_per_call, best * 1e6, scan * 1e6, best / scan,
              best * 1e9 / static_cast<double>(network.buildings));
}

}  // namespace

int main() {
  measure(64);
  measure(128);
  return 0;
}
