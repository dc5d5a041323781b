#pragma once
// The Python scripts of the in-memory loading path, each the exact text of
// its file in scripts/ beside this header:
//   MEMORY_IMPORT_SCRIPT  imports a bot's `main` from `_sources` (run by
//                         import_bot_from_memory in globals of its own);
//   THREAD_STUB_SCRIPT    replaces `_thread` and `threading` by inert modules;
//   LOCKDOWN_SCRIPT       locks the interpreter down once the bot is loaded.
// The last two run in the current interpreter's `__main__` dict
// (run_script_in_main), with its thread state current and the GIL held.

#include "embedded/lockdown_script.h"
#include "embedded/memory_import_script.h"
#include "embedded/thread_stub_script.h"
