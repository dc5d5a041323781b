#pragma once
// The settings of one match and what it hands back.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "runner/bots/bot_sources.h"

namespace orlix::runner {

struct MatchConfig {
  std::string player_a;  // entry file of team A's bot
  std::string player_b;
  std::string replay = "replay.replay26";
  std::string map_path;
  std::filesystem::path engine_root;  // its `py` folder holds the orlix package
  std::uint64_t turn_timeout_ms = 0;  // 0: no turn budget
  std::uint64_t seed = 1;
  std::uint64_t max_time_s = 550;  // carried along; nothing consults it
  // With both `source_keys`: the bots are read deciphered and imported from
  // memory, under the lock-down. Otherwise the plain path.
  bool encrypted_sources = false;
  bool strip_replay = false;
  bool reverse_unit_order = false;
  std::optional<SourceKeys> source_keys;  // supplied by the caller only; none is stored in the engine
};

struct MatchResult {
  std::optional<std::string> resign_message;
  std::string win_condition;
  std::uint64_t a_units = 0;
  std::uint64_t a_buildings = 0;
  std::uint64_t b_units = 0;
  std::uint64_t b_buildings = 0;
  std::int32_t turns = 0;
  std::int32_t a_titanium = 0;
  std::int32_t a_axionite = 0;
  std::int32_t a_titanium_collected = 0;
  std::int32_t a_axionite_collected = 0;
  std::int32_t b_titanium = 0;
  std::int32_t b_axionite = 0;
  std::int32_t b_titanium_collected = 0;
  std::int32_t b_axionite_collected = 0;
  std::uint8_t winner = 2;  // 0 team A, 1 team B, 2 none
};

}  // namespace orlix::runner
