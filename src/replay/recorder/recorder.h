#pragma once
// The event log of a match: one list of events per round, appended to by the
// rules, the Controller and the runner, and written out as the replay.

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game/entity.h"
#include "game/team_resources.h"
#include "game_map/environment_row.h"
#include "game_map/values.h"

namespace orlix {

// One transfer of the resource distribution.
struct ResourceMove {
  Pos source;
  Pos sink;
  std::uint32_t stack_id = 0;

  friend bool operator==(const ResourceMove&, const ResourceMove&) = default;
};

namespace event {

struct EntitySnapshot {
  Entity entity;  // a full copy, in its state after the change
  std::uint32_t id = 0;
};
struct Move {
  std::uint32_t id = 0;
  Pos position;  // where the builder bot now stands
};
struct Remove {
  std::uint32_t id = 0;
};
struct ResourceMoves {
  std::vector<ResourceMove> moves;  // in the order the transfers happened
};
struct HpChange {
  std::uint32_t id = 0;
  std::int32_t delta = 0;  // hit points added, or minus the damage dealt
};
struct RoundStats {
  std::array<TeamResources, 2> resources;  // team A, then team B
};
struct ActionCooldown {
  std::uint32_t id = 0;
  std::int32_t action_cooldown = 0;  // the new value
};
struct MoveCooldown {
  std::uint32_t id = 0;
  std::int32_t move_cooldown = 0;  // the new value
};
struct TurnRecord {
  std::string output;
  std::uint32_t unit_id = 0;
  std::uint32_t reserved = 0;
  bool interrupted = false;
};
struct IndicatorLine {
  std::uint32_t unit_id = 0;
  Pos pos_a;
  Pos pos_b;
  std::int32_t r = 0, g = 0, b = 0;
};
struct IndicatorDot {
  std::uint32_t unit_id = 0;
  Pos pos;
  std::int32_t r = 0, g = 0, b = 0;
};
struct BuilderAttack {
  std::uint32_t id = 0;  // the attacking builder bot
};
struct TurretShot {
  Pos turret_pos;
  Pos target;
};

}  // namespace event

// The alternatives stand in the order of the recorded kind numbers 0..12.
using RecorderEvent =
    std::variant<event::EntitySnapshot, event::Move, event::Remove, event::ResourceMoves,
                 event::HpChange, event::RoundStats, event::ActionCooldown, event::MoveCooldown,
                 event::TurnRecord, event::IndicatorLine, event::IndicatorDot,
                 event::BuilderAttack, event::TurretShot>;

class ReplayRecorder {
 public:
  // ---- Construction ----
  ReplayRecorder(std::vector<EnvironmentRow> map_rows, std::vector<MapCore> map_cores,
                 bool strip_mode);

  // ---- Recording ----
  // Opens the list of the next round.
  void new_turn();
  // Adds the event to the last opened turn. In strip mode indicator events are
  // dropped (even before the first turn) and turn output is emptied. An event
  // of one kind is built in place at the end of the turn's list; a
  // RecorderEvent is passed on as the kind it holds.
  template <typename Event>
    requires std::is_constructible_v<RecorderEvent, std::in_place_type_t<std::remove_cvref_t<Event>>, Event>
  void append(Event&& event) {
    using Kind = std::remove_cvref_t<Event>;
    if constexpr (std::is_same_v<Kind, event::IndicatorLine> || std::is_same_v<Kind, event::IndicatorDot>) {
      if (strip_mode_) return;
    }
    if (turns_.empty()) fault_no_turn();
    std::vector<RecorderEvent>& turn = turns_.back();
    turn.emplace_back(std::in_place_type<Kind>, std::forward<Event>(event));
    if constexpr (std::is_same_v<Kind, event::TurnRecord>) {
      if (strip_mode_) std::get<event::TurnRecord>(turn.back()).output.clear();
    }
  }
  void append(RecorderEvent event);

  // ---- Reading ----
  const std::vector<EnvironmentRow>& map_rows() const { return map_rows_; }
  const std::vector<MapCore>& map_cores() const { return map_cores_; }
  const std::vector<std::vector<RecorderEvent>>& turns() const { return turns_; }
  bool strip_mode() const { return strip_mode_; }

 private:
  [[noreturn]] static void fault_no_turn();

  std::vector<EnvironmentRow> map_rows_;  // every cell as loaded, longer rows whole
  std::vector<MapCore> map_cores_;
  std::vector<std::vector<RecorderEvent>> turns_;
  bool strip_mode_ = false;
};

}  // namespace orlix
