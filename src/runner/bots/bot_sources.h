#pragma once
// A bot's Python files as text, read before a match, and the key material
// that deciphers enciphered ones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orlix::runner {

// Module name ("lib.util"; "" for the root's __init__.py) -> source text.
// Ordered by name, so the first bad file that validation reports is the same
// from run to run.
using BotSourceMap = std::map<std::string, std::string>;

// The two teams' source maps (index 0 team A, 1 team B) on the path of
// enciphered sources, where bots are imported from memory.
using MemorySources = std::array<BotSourceMap, 2>;

// Deciphers one team's files: an AES-256 key and the initial counter block
// of counter mode, counted as one 128-bit big-endian number.
struct SourceKey {
  std::array<std::uint8_t, 32> key{};
  std::array<std::uint8_t, 16> counter_block{};
};

// The two teams' keys (index 0 team A, 1 team B).
using SourceKeys = std::array<SourceKey, 2>;

// The folder a bot's files are read from: the folder part of the entry path
// as given, or "." when it has none.
std::filesystem::path bot_root(const std::filesystem::path& entry_path);

// How much of a bot folder is read before the bot counts as too large: the
// names looked at in folder listings (files, folders, links and anything
// else), and the bytes read from .py files. Folder links can make a small
// tree look huge and a bot root can be a link to "/"; no real bot comes near
// either figure.
struct SourceLimits {
  std::size_t entries = 100'000;
  std::size_t bytes = std::size_t{32} << 20;
};

// The one module of a bot that passed a limit. Its source does not parse, so
// the bot fails validation like any other bad bot (exit code 10, 11 or 12),
// and the parse error names this module's file: "invalid syntax (bot folder
// too large: more than 100000 entries or 33554432 bytes of *.py, line 1)".
std::string too_large_module(const SourceLimits& limits);
inline constexpr std::string_view kTooLargeSource = "bot folder too large\n";

// Reads every .py file under the bot root into a map; what cannot be read,
// is not UTF-8 or has a path that is not UTF-8 is left out. Never fails: a
// bot folder beyond `limits` gives only the module too_large_module(limits).
// Each real folder is walked once (see source_reader.cpp).
BotSourceMap read_bot_sources(const std::filesystem::path& entry_path, const SourceLimits& limits = {});
// The same walk, every file deciphered with `key` (the keystream starts
// afresh for each file) before it is taken.
BotSourceMap read_bot_sources_encrypted(const std::filesystem::path& entry_path, const SourceKey& key,
                                        const SourceLimits& limits = {});

}  // namespace orlix::runner
