// Reading a bot's .py files into its source map: a depth-first walk of the
// bot root in the order the system lists each folder.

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

#include "runner/bot_sources.h"
#include "runner/module_name.h"
#include "runner/source_cipher.h"
#include "runner/utf8.h"

namespace orlix::runner {

namespace {

namespace fs = std::filesystem;

// Turns a file's bytes into its source text, or nothing to leave it out.
using Decode = std::function<std::optional<std::string>(std::string bytes)>;

std::optional<std::string> read_whole_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

struct Walk {
  const Decode& decode;
  BotSourceMap& sources;
  // The folders on the current path from the root, by device and inode: a
  // link back into one of them is not followed again.
  std::set<std::pair<dev_t, ino_t>> on_path;
  std::vector<std::string> components;

  void folder(const fs::path& path, const struct stat& info) {
    const auto key = std::make_pair(info.st_dev, info.st_ino);
    if (!on_path.insert(key).second) return;
    if (DIR* listing = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        this->entry(path / name, name);
      }
      ::closedir(listing);
    }
    on_path.erase(key);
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
    auto bytes = read_whole_file(path);
    if (!bytes) return;
    auto text = decode(std::move(*bytes));
    if (!text) return;
    sources.insert_or_assign(module_name(components), std::move(*text));
  }
};

BotSourceMap read_sources(const fs::path& entry_path, const Decode& decode) {
  BotSourceMap sources;
  const fs::path root = bot_root(entry_path);
  struct stat info {};
  if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return sources;
  Walk walk{decode, sources, {}, {}};
  walk.folder(root, info);
  return sources;
}

}  // namespace

fs::path bot_root(const fs::path& entry_path) {
  fs::path folder = entry_path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

BotSourceMap read_bot_sources(const fs::path& entry_path) {
  return read_sources(entry_path, [](std::string bytes) -> std::optional<std::string> {
    if (!is_valid_utf8(bytes)) return std::nullopt;
    return bytes;
  });
}

BotSourceMap read_bot_sources_encrypted(const fs::path& entry_path, const SourceKey& key) {
  return read_sources(entry_path, [&key](std::string bytes) -> std::optional<std::string> {
    std::string text = aes256_ctr(bytes, key);
    if (!is_valid_utf8(text)) return std::nullopt;
    return text;
  });
}

}  // namespace orlix::runner
