// Reading a bot's .py files into its source map: a depth-first walk of the
// bot root in the order the system lists each folder.
//
// Every real folder (device and inode) is walked once per bot, the first
// time the walk reaches it; a link to a folder walked already, whether it
// leads back up the current path or across to a sibling, adds nothing. So
// the work follows the size of the real tree, not the number of link paths
// through it (two links per level to the next level would otherwise double
// the work at every level). Module names come from the path as walked, so a
// folder reachable by two link paths gives its modules under the first path
// reached only. The real tree itself is bounded by SourceLimits.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runner/bots/bot_sources.h"
#include "runner/bots/module_name.h"
#include "runner/bots/source_cipher.h"
#include "runner/bots/utf8.h"

namespace orlix::runner {

namespace {

namespace fs = std::filesystem;

// Turns a file's bytes into its source text, or nothing to leave it out.
using Decode = std::function<std::optional<std::string>(std::string bytes)>;

struct FileRead {
  std::optional<std::string> bytes;  // nothing: unreadable, or no regular file
  bool over_room = false;
};

// Reads at most `room` + 1 bytes, enough to tell that a file holds more than
// `room` without holding all of it. The descriptor is checked again: the
// entry may have been replaced by something else since it was looked at,
// and a FIFO must not be read.
FileRead read_file(const fs::path& path, std::size_t room) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {};
  }
  std::string bytes;
  char buffer[65536];
  while (bytes.size() <= room) {
    const std::size_t left = room - bytes.size();
    const std::size_t wanted = left >= sizeof buffer ? sizeof buffer : left + 1;
    const ssize_t n = ::read(fd, buffer, wanted);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return {};
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.size() > room) return {std::nullopt, true};
  return {std::move(bytes), false};
}

struct Walk {
  const Decode& decode;
  const SourceLimits& limits;
  BotSourceMap& sources;
  // Every folder walked so far, by device and inode.
  std::set<std::pair<dev_t, ino_t>> walked;
  std::vector<std::string> components;
  std::size_t entries = 0;
  std::size_t bytes = 0;
  bool too_large = false;

  void folder(const fs::path& path, const struct stat& info) {
    if (!walked.insert({info.st_dev, info.st_ino}).second) return;
    DIR* listing = ::opendir(path.c_str());
    if (listing == nullptr) return;
    while (!too_large) {
      const dirent* entry = ::readdir(listing);
      if (entry == nullptr) break;
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (++entries > limits.entries) {
        too_large = true;
        break;
      }
      this->entry(path / name, name);
    }
    ::closedir(listing);
  }

  void entry(const fs::path& path, const std::string& name) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;  // unreadable, or a dangling link
    if (!is_valid_utf8(name)) return;  // nothing below a non-UTF-8 name can be taken
    components.push_back(name);
    if (S_ISDIR(info.st_mode)) {
      folder(path, info);
    } else if (S_ISREG(info.st_mode) && file_extension(name) == "py") {
      file(path);
    }
    components.pop_back();
  }

  void file(const fs::path& path) {
    FileRead read = read_file(path, limits.bytes - bytes);
    if (read.over_room) {
      too_large = true;
      return;
    }
    if (!read.bytes) return;
    bytes += read.bytes->size();
    auto text = decode(std::move(*read.bytes));
    if (!text) return;
    sources.insert_or_assign(module_name(components), std::move(*text));
  }
};

BotSourceMap read_sources(const fs::path& entry_path, const SourceLimits& limits, const Decode& decode) {
  BotSourceMap sources;
  const fs::path root = bot_root(entry_path);
  struct stat info {};
  if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return sources;
  Walk walk{decode, limits, sources, {}, {}};
  walk.folder(root, info);
  if (walk.too_large) return BotSourceMap{{too_large_module(limits), std::string(kTooLargeSource)}};
  return sources;
}

}  // namespace

std::string too_large_module(const SourceLimits& limits) {
  // No "." or "/": validation labels the file "<bot>/" + name + ".py", and a
  // parse error shows only the label's last path component.
  return "bot folder too large: more than " + std::to_string(limits.entries) + " entries or " +
         std::to_string(limits.bytes) + " bytes of *";
}

fs::path bot_root(const fs::path& entry_path) {
  fs::path folder = entry_path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

BotSourceMap read_bot_sources(const fs::path& entry_path, const SourceLimits& limits) {
  return read_sources(entry_path, limits, [](std::string bytes) -> std::optional<std::string> {
    if (!is_valid_utf8(bytes)) return std::nullopt;
    return bytes;
  });
}

BotSourceMap read_bot_sources_encrypted(const fs::path& entry_path, const SourceKey& key,
                                        const SourceLimits& limits) {
  return read_sources(entry_path, limits, [&key](std::string bytes) -> std::optional<std::string> {
    std::string text = aes256_ctr(bytes, key);
    if (!is_valid_utf8(text)) return std::nullopt;
    return text;
  });
}

}  // namespace orlix::runner
