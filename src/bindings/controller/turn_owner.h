#pragma once
// Whose turn it is. Once the runner has started a match in this process it
// names the unit whose `run` is executing, and clears the name when `run`
// returns; from then on an action through any other Controller (one kept by a
// finalizer, an `atexit` handler or a thread of the bot) is refused, so that
// nothing acts after a round's close or after the last round. Queries are not
// affected. Outside matches (the binding layer used on its own) every
// Controller may act.
//
// The values live in the process state, not in this copy's statics: the
// Controller class may come from another extension module's copy of the
// bindings (controller_mod imported before the engine), whose methods must
// see the turns that the engine's runner sets.

#include <cstdint>

#include "bindings/process_state.h"

namespace orlix::bindings {

inline constexpr const char* kNotYourTurn = "Unit can act only during its own turn";

// Called by the runner when a match starts; stays in force for the process.
// The three setters throw PyErrSet only when the process state cannot be
// found or made, which the runner has done before any of them.
inline void enforce_unit_turns() { process_state().turns_enforced = true; }
inline void begin_unit_turn(std::uint32_t unit_id) { process_state().acting_unit = unit_id; }
inline void end_unit_turn() { process_state().acting_unit = 0; }

inline bool may_act(std::uint32_t unit_id) {
  const ProcessState& state = process_state();
  return !state.turns_enforced || (unit_id != 0 && state.acting_unit == unit_id);
}

}  // namespace orlix::bindings
