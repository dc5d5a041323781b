#include "map_loader/map_reader.h"

#include <cerrno>
#include <new>

#include "map_loader/file_input.h"
#include "map_loader/map_message.h"

namespace orlix {

FileResult<LoadedMap> map_from_bytes(std::span<const std::uint8_t> bytes) {
  const auto message = decode_map_message(bytes);
  if (!message) return file_failure(message.error());
  return convert_map(*message);
}

FileResult<LoadedMap> load_map(const std::string& path) noexcept {
  // The rows and cores of a large file may still exhaust memory after the
  // read itself succeeded.
  try {
    const auto file = read_whole_file(path);
    if (!file) return file_failure(file.error());
    return map_from_bytes(file->bytes());
  } catch (const std::bad_alloc&) {
    return file_failure(os_error(ENOMEM));
  } catch (const std::length_error&) {
    return file_failure(os_error(ENOMEM));
  }
}

}  // namespace orlix
