#pragma once
// The replay's messages, each described once as a template over
// wire::WireSizer and wire::WireWriter, so that one description gives its
// size and its bytes alike. The replay writer (replay_writer.h) puts them
// together into the Replay message, turn by turn.
//
// The replay numbers directions and resources differently from the engine:
// CENTRE and "none" are 0, every other value is the engine's plus one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "game/entity.h"
#include "replay/map_encoding.h"
#include "replay/recorder/recorder.h"
#include "wire/wire_writer.h"

namespace orlix {

// ---- Numberings -------------------------------------------------------------

constexpr std::int32_t replay_direction(Direction direction) {
  return direction == Direction::Centre ? 0 : static_cast<std::int32_t>(direction) + 1;
}

constexpr std::int32_t replay_resource(std::optional<ResourceType> resource) {
  return resource ? static_cast<std::int32_t>(*resource) + 1 : 0;
}

constexpr std::int32_t replay_resource(const std::optional<ResourceStack>& stack) {
  return stack ? replay_resource(stack->resource_type) : 0;
}

// Ids are unsigned in the engine and int32 on the wire.
constexpr std::int32_t replay_id(std::uint32_t id) { return static_cast<std::int32_t>(id); }

// The Replay message is field 1 (the map), then field 3 once per turn, then
// its result fields; a turn is field 1 once per event.
inline constexpr std::uint32_t kReplayMapField = 1;
inline constexpr std::uint32_t kReplayTurnField = 3;
inline constexpr std::uint32_t kTurnEventField = 1;

// The ReplayEvent member of each recorder kind, named by its type: the last
// two cross over. A kind without its own member here fails the check below.
template <typename Event>
inline constexpr std::uint32_t kMemberOf = 0;
template <> inline constexpr std::uint32_t kMemberOf<event::EntitySnapshot> = 1;
template <> inline constexpr std::uint32_t kMemberOf<event::Move> = 2;
template <> inline constexpr std::uint32_t kMemberOf<event::Remove> = 3;
template <> inline constexpr std::uint32_t kMemberOf<event::ResourceMoves> = 4;
template <> inline constexpr std::uint32_t kMemberOf<event::HpChange> = 5;
template <> inline constexpr std::uint32_t kMemberOf<event::RoundStats> = 6;
template <> inline constexpr std::uint32_t kMemberOf<event::ActionCooldown> = 7;
template <> inline constexpr std::uint32_t kMemberOf<event::MoveCooldown> = 8;
template <> inline constexpr std::uint32_t kMemberOf<event::TurnRecord> = 9;
template <> inline constexpr std::uint32_t kMemberOf<event::IndicatorLine> = 10;
template <> inline constexpr std::uint32_t kMemberOf<event::IndicatorDot> = 11;
template <> inline constexpr std::uint32_t kMemberOf<event::BuilderAttack> = 13;
template <> inline constexpr std::uint32_t kMemberOf<event::TurretShot> = 12;

// The members in the order of the RecorderEvent alternatives.
template <typename... Kinds>
constexpr std::array<std::uint32_t, sizeof...(Kinds)> members_in_order(std::type_identity<std::variant<Kinds...>>) {
  return {kMemberOf<Kinds>...};
}
inline constexpr auto kEventMember = members_in_order(std::type_identity<RecorderEvent>{});

constexpr bool every_event_has_its_own_member() {
  for (std::size_t i = 0; i < kEventMember.size(); ++i) {
    if (kEventMember[i] == 0) return false;
    for (std::size_t j = i + 1; j < kEventMember.size(); ++j) {
      if (kEventMember[j] == kEventMember[i]) return false;
    }
  }
  return true;
}
static_assert(every_event_has_its_own_member(),
              "each RecorderEvent kind needs a ReplayEvent member of its own: a kMemberOf<Kind> row");

// The ReplayEntity `details` member of each entity kind.
constexpr std::uint32_t details_member(EntityKind kind) {
  return 10 + static_cast<std::uint32_t>(kind);
}

template <typename Out>
void encode_pos_field(Out& out, std::uint32_t field, Pos pos) {
  out.message(field, [&](auto& message) { encode_pos(message, pos); });
}

// ---- Entity details, one message per kind -------------------------------------

template <typename Out>
void encode_details(Out& out, const BuilderBot& bot) {
  out.int32(1, bot.unit.action_cooldown);
  out.int32(2, bot.unit.move_cooldown);
}
template <typename Out, EntityKind K>
void encode_details(Out& out, const DirectedCarrier<K>& carrier) {
  out.int32(1, replay_direction(carrier.direction));
  out.int32(2, replay_resource(carrier.stack));
}
template <typename Out>
void encode_details(Out& out, const Bridge& bridge) {
  encode_pos_field(out, 1, bridge.target);
  out.int32(2, replay_resource(bridge.stack));
}
template <typename Out>
void encode_details(Out& out, const Harvester& harvester) {
  out.int32(1, harvester.cooldown);
  out.int32(2, replay_resource(harvester.ore));
}
template <typename Out>
void encode_details(Out& out, const Foundry& foundry) {
  out.int32(2, replay_resource(foundry.stack));
}
template <typename Out, EntityKind K>
void encode_details(Out&, const PlainBuilding<K>&) {}
template <typename Out>
void encode_details(Out& out, const Marker& marker) {
  out.uint32(1, marker.value);
}
template <typename Out>
void encode_details(Out& out, const Core& core) {
  out.int32(1, core.unit.action_cooldown);
}
template <typename Out, EntityKind K>
void encode_details(Out& out, const DirectedTurret<K>& turret) {
  out.int32(1, replay_direction(turret.direction));
  out.int32(2, replay_resource(turret.ammo.ammo_type));
  out.int32(3, turret.ammo.ammo_amount);
}
template <typename Out>
void encode_details(Out& out, const Launcher& launcher) {
  out.int32(2, replay_resource(launcher.ammo.ammo_type));
  out.int32(3, launcher.ammo.ammo_amount);
}

// ReplayEntity: the common block, then the one `details` member of its kind.
template <typename Out>
void encode_entity(Out& out, const Entity& entity) {
  const EntityCommon& common = entity_common(entity);
  out.int32(1, replay_id(common.id));
  out.int32(2, static_cast<std::int32_t>(common.team));
  encode_pos_field(out, 3, common.pos());
  out.int32(4, common.hp);
  out.int32(5, common.max_hp);
  out.message(details_member(entity_kind(entity)), [&](auto& details) {
    std::visit([&](const auto& kind) { encode_details(details, kind); }, entity);
  });
}

// ---- Event payloads, one message per recorder kind ------------------------------

template <typename Out>
void encode_team_stats(Out& out, const TeamResources& team) {
  out.int32(1, team.titanium);
  out.int32(2, team.axionite);
  // A 32-bit sum that wraps like the counters it adds.
  out.int32(3, static_cast<std::int32_t>(static_cast<std::uint32_t>(team.titanium_collected) +
                                         static_cast<std::uint32_t>(team.axionite_collected)));
  out.int32(4, team.titanium_collected);
  out.int32(5, team.axionite_collected);
}

template <typename Out>
void encode_payload(Out& out, const event::EntitySnapshot& snapshot) {
  out.message(1, [&](auto& entity) { encode_entity(entity, snapshot.entity); });
}
template <typename Out>
void encode_payload(Out& out, const event::Move& move) {
  out.int32(1, replay_id(move.id));
  encode_pos_field(out, 2, move.position);
}
template <typename Out>
void encode_payload(Out& out, const event::Remove& remove) {
  out.int32(1, replay_id(remove.id));
}
template <typename Out>
void encode_payload(Out& out, const event::ResourceMoves& moves) {
  for (const ResourceMove& move : moves.moves) {
    out.message(1, [&](auto& message) {
      encode_pos_field(message, 1, move.source);
      encode_pos_field(message, 2, move.sink);
      message.present_int32(3, replay_id(move.stack_id));
    });
  }
}
template <typename Out>
void encode_payload(Out& out, const event::HpChange& change) {
  out.int32(1, replay_id(change.id));
  out.int32(2, change.delta);
}
template <typename Out>
void encode_payload(Out& out, const event::RoundStats& stats) {
  out.message(1, [&](auto& pair) {
    pair.message(1, [&](auto& team) { encode_team_stats(team, stats.resources[0]); });
    pair.message(2, [&](auto& team) { encode_team_stats(team, stats.resources[1]); });
  });
}
template <typename Out>
void encode_payload(Out& out, const event::ActionCooldown& cooldown) {
  out.int32(1, replay_id(cooldown.id));
  out.int32(2, cooldown.action_cooldown);
}
template <typename Out>
void encode_payload(Out& out, const event::MoveCooldown& cooldown) {
  out.int32(1, replay_id(cooldown.id));
  out.int32(2, cooldown.move_cooldown);
}
template <typename Out>
void encode_payload(Out& out, const event::TurnRecord& record) {
  out.int32(1, replay_id(record.unit_id));
  out.string(2, record.output);
  out.uint32(3, record.reserved);
  out.boolean(4, record.interrupted);
}
template <typename Out>
void encode_payload(Out& out, const event::IndicatorLine& line) {
  out.int32(1, replay_id(line.unit_id));
  encode_pos_field(out, 2, line.pos_a);
  encode_pos_field(out, 3, line.pos_b);
  out.int32(4, line.r);
  out.int32(5, line.g);
  out.int32(6, line.b);
}
template <typename Out>
void encode_payload(Out& out, const event::IndicatorDot& dot) {
  out.int32(1, replay_id(dot.unit_id));
  encode_pos_field(out, 2, dot.pos);
  out.int32(3, dot.r);
  out.int32(4, dot.g);
  out.int32(5, dot.b);
}
template <typename Out>
void encode_payload(Out& out, const event::BuilderAttack& attack) {
  out.int32(1, replay_id(attack.id));
}
template <typename Out>
void encode_payload(Out& out, const event::TurretShot& shot) {
  encode_pos_field(out, 1, shot.turret_pos);
  encode_pos_field(out, 2, shot.target);
}

// The fields of the event's member message.
template <typename Out>
void encode_event_payload(Out& out, const RecorderEvent& event) {
  std::visit([&](const auto& payload) { encode_payload(out, payload); }, event);
}

// The bytes that one event takes in its Turn, from the size of its payload:
// the Turn's field 1 holding a ReplayEvent, whose one member holds the
// payload.
constexpr std::size_t event_in_turn_size(std::uint32_t member, std::size_t payload) {
  const std::size_t event = wire::WireSizer::delimited_head_size(member, payload) + payload;
  return wire::WireSizer::delimited_head_size(kTurnEventField, event) + event;
}

// ---- Replay ---------------------------------------------------------------------

// The result fields of a replay. `winner` is a team code: 0 A, 1 B, 2 (or any
// other value) for no winner.
struct ReplayOutcome {
  std::uint8_t winner = kNoTeamCode;
  std::optional<std::string> resign_message;
  std::optional<std::string> win_condition;
};

template <typename Out>
void encode_outcome(Out& out, const ReplayOutcome& outcome) {
  if (outcome.winner == 0 || outcome.winner == 1) out.present_int32(4, outcome.winner);
  if (outcome.resign_message) out.present_string(5, *outcome.resign_message);
  if (outcome.win_condition) out.present_string(6, *outcome.win_condition);
}

}  // namespace orlix
