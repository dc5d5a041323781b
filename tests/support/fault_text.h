#pragma once
// The text of the internal fault that a call raises, for tests that check
// exact fault messages.

#include <string>
#include <utility>

#include "game/fault.h"

namespace orlix::testing {

template <typename Call>
std::string fault_text(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const InternalFault& error) {
    return error.what();
  }
  return "no fault";
}

}  // namespace orlix::testing
