#pragma once
// Internal faults: a broken invariant or a precondition that the caller should
// have checked. They are thrown as InternalFault and become the Python
// EngineFault at the binding boundary; the text is what the host sees.

#include <stdexcept>
#include <string>

#include "game/text_form.h"

namespace orlix {

class InternalFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fault(const std::string& message) { throw InternalFault(message); }

// Throws the template with its "{}" placeholders filled by the text forms of
// the arguments.
template <typename... Args>
[[noreturn]] void fault(std::string_view message_template, const Args&... args) {
  throw InternalFault(orlix::fill(message_template, args...));  // qualified: std::fill is found by ADL on std arguments
}

}  // namespace orlix
