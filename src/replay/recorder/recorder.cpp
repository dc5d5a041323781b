#include "replay/recorder/recorder.h"

#include "game/fault.h"

namespace orlix {

ReplayRecorder::ReplayRecorder(std::vector<EnvironmentRow> map_rows,
                               std::vector<MapCore> map_cores, bool strip_mode)
    : map_rows_(std::move(map_rows)), map_cores_(std::move(map_cores)), strip_mode_(strip_mode) {}

void ReplayRecorder::new_turn() { turns_.emplace_back(); }

void ReplayRecorder::append(RecorderEvent event) {
  if (strip_mode_ && (std::holds_alternative<event::IndicatorLine>(event) ||
                      std::holds_alternative<event::IndicatorDot>(event))) {
    return;
  }
  if (turns_.empty()) fault("append called before new_turn");
  if (strip_mode_) {
    if (auto* record = std::get_if<event::TurnRecord>(&event)) record->output.clear();
  }
  turns_.back().push_back(std::move(event));
}

}  // namespace orlix
