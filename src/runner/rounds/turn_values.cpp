/*
 * Hands out one shared TurnValues, built at the first call.
 */
#include "runner/rounds/turn_values.h"

namespace orlix::runner {

TurnValues& turn_values() {
  static TurnValues values;
  return values;
}

}  // namespace orlix::runner
