/*
 * Chooses between file and memory loading by whether memory sources are present, and applies the
 * lockdown only to the latter.
 */
#include "runner/bots/bot_loading.h"

#include <cstddef>

#include "runner/bots/bot_import.h"
#include "runner/bots/sandbox_scripts.h"
#include "runner/python/python_text.h"

namespace orlix::runner {

PyOutcome<PyRef> load_player_class(const std::optional<MemorySources>& memory_sources,
                                   std::string_view entry_path, int team) {
  if (!memory_sources) return import_bot_from_file(entry_path);
  // The stubs must be in place before the import, because importing runs the bot's top-level code;
  // a failed stub script ends the load.
  if (auto stub = run_script_in_main(THREAD_STUB_SCRIPT); !stub) return std::unexpected(std::move(stub.error()));
  return import_bot_from_memory((*memory_sources)[static_cast<std::size_t>(team)]);
}

PyOutcome<void> lock_down_if_in_memory(const std::optional<MemorySources>& memory_sources) {
  if (!memory_sources) return {};
  return run_script_in_main(LOCKDOWN_SCRIPT);
}

}  // namespace orlix::runner
