#pragma once
// Runs a call that should fail with an internal fault and gives its text.

#include <string>

#include "game/fault.h"

namespace orlix::testing {

template <typename Call>
std::string fault_text(Call&& call) {
  try {
    call();
  } catch (const InternalFault& error) {
    return error.what();
  }
  return "no fault";
}

}  // namespace orlix::testing
