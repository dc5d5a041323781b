/*
 * Events go to the list that new_turn opened last, so new_turn comes before the first recorded
 * event.
 */
#include "replay/recorder/recorder.h"

#include "game/fault.h"

namespace orlix {

ReplayRecorder::ReplayRecorder(std::vector<EnvironmentRow> map_rows,
                               std::vector<MapCore> map_cores, bool strip_mode)
    : map_rows_(std::move(map_rows)), map_cores_(std::move(map_cores)), strip_mode_(strip_mode) {}

void ReplayRecorder::new_turn() { turns_.emplace_back(); }

void ReplayRecorder::fault_no_turn() { fault("append called before new_turn"); }

void ReplayRecorder::append(RecorderEvent event) {
  // The held kind matches the template append exactly, so this overload does not call itself.
  std::visit([this](auto&& held) { append(std::move(held)); }, std::move(event));
}

}  // namespace orlix
