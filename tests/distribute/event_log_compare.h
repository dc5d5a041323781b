/*
 * Turns two recorders' logs into an empty string or a text about the earliest mismatch, so a test
 * can expect the empty string and print the reason when it gets something else. The walk narrows
 * from the number of turns to the number of events in a turn to one pair of events, and stops at
 * the first text. The pair comparison does not know where its events stand, so the outer walk puts
 * turn and event in front of its answer.
 */
#pragma once
// Field-by-field comparison of two event logs, reporting the first difference.

#include <cstddef>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "replay/recorder/recorder.h"

namespace orlix::testing {

namespace detail {

inline std::string where(std::size_t turn, std::size_t index) {
  return "turn " + std::to_string(turn) + ", event " + std::to_string(index) + ": ";
}

inline std::string describe(Pos pos) {
  return "(" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ")";
}

// Empty when equal. Only the kinds that these tests record are compared in
// detail; any other kind is reported, so that it cannot pass unexamined.
inline std::string difference(const RecorderEvent& a, const RecorderEvent& b) {
  // Equal indexes are what allow the std::get calls on b below; with another alternative in b they
  // would throw std::bad_variant_access.
  if (a.index() != b.index()) {
    return "kinds " + std::to_string(a.index()) + " and " + std::to_string(b.index());
  }
  if (const auto* moves_a = std::get_if<event::ResourceMoves>(&a)) {
    const auto& ma = moves_a->moves;
    const auto& mb = std::get<event::ResourceMoves>(b).moves;
    // The loop below is bounded by ma alone, so a shorter mb would be read past its end without
    // this check.
    if (ma.size() != mb.size()) {
      return "move counts " + std::to_string(ma.size()) + " and " + std::to_string(mb.size());
    }
    for (std::size_t i = 0; i < ma.size(); ++i) {
      if (ma[i].source != mb[i].source) return "move " + std::to_string(i) + " source " + describe(ma[i].source) + " vs " + describe(mb[i].source);
      if (ma[i].sink != mb[i].sink) return "move " + std::to_string(i) + " sink " + describe(ma[i].sink) + " vs " + describe(mb[i].sink);
      if (ma[i].stack_id != mb[i].stack_id) return "move " + std::to_string(i) + " stack id " + std::to_string(ma[i].stack_id) + " vs " + std::to_string(mb[i].stack_id);
    }
    return {};
  }
  if (const auto* stats_a = std::get_if<event::RoundStats>(&a)) {
    const auto& stats_b = std::get<event::RoundStats>(b);
    for (std::size_t team = 0; team < 2; ++team) {
      const TeamResources& ra = stats_a->resources[team];
      const TeamResources& rb = stats_b.resources[team];
      // All five results are computed first and reported in table order: if titanium and
      // cost_scale both differ for team 0, the text is just "team A titanium". Values are compared
      // exactly, with no tolerance.
      const std::pair<const char*, bool> fields[] = {
          {"titanium", ra.titanium == rb.titanium},
          {"axionite", ra.axionite == rb.axionite},
          {"titanium_collected", ra.titanium_collected == rb.titanium_collected},
          {"axionite_collected", ra.axionite_collected == rb.axionite_collected},
          {"cost_scale", ra.cost_scale == rb.cost_scale},
      };
      for (const auto& [name, same] : fields) {
        if (!same) return std::string("team ") + (team == 0 ? "A " : "B ") + name;
      }
    }
    return {};
  }
  return "no comparison for event kind " + std::to_string(a.index());
}

}  // namespace detail

// Empty when both logs hold the same turns with the same events; otherwise a
// description of the first difference.
inline std::string first_difference(const ReplayRecorder& a, const ReplayRecorder& b) {
  const auto& turns_a = a.turns();
  const auto& turns_b = b.turns();
  if (turns_a.size() != turns_b.size()) {
    return "turn counts " + std::to_string(turns_a.size()) + " and " + std::to_string(turns_b.size());
  }
  for (std::size_t t = 0; t < turns_a.size(); ++t) {
    // A missing event is reported here as a count, and the inner loop can then index both turns
    // with the same i.
    if (turns_a[t].size() != turns_b[t].size()) {
      return "turn " + std::to_string(t) + ": event counts " + std::to_string(turns_a[t].size()) +
             " and " + std::to_string(turns_b[t].size());
    }
    for (std::size_t i = 0; i < turns_a[t].size(); ++i) {
      const std::string diff = detail::difference(turns_a[t][i], turns_b[t][i]);
      // Both numbers count from zero, as in "turn 2, event 0: move counts 3 and 4".
      if (!diff.empty()) return detail::where(t, i) + diff;
    }
  }
  return {};
}

}  // namespace orlix::testing
