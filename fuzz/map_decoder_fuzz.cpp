// libFuzzer target of the map decoder and the map checks. Any input must end
// in a map or an error text, never in a crash, a leak or a hang; a map that
// loads must survive the replay writer's map encoding unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "map_loader/map_reader.h"
#include "replay/map_encoding.h"
#include "wire/wire_writer.h"

namespace {

using namespace orlix;

bool load(std::span<const std::uint8_t> bytes, LoadedMap& map, std::string& error) {
  auto loaded = map_from_bytes(bytes);
  if (!loaded) {
    error = loaded.error().text;
    return false;
  }
  map = std::move(*loaded);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadedMap map;
  std::string error;
  if (!load({data, size}, map, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }

  auto body = [&](auto& out) { encode_map(out, map.tiles, map.cores); };
  std::vector<std::uint8_t> bytes(wire::WireSizer::size_of(body));
  wire::WireWriter writer(bytes.data());
  body(writer);
  if (writer.cursor() != bytes.data() + bytes.size()) __builtin_trap();

  LoadedMap again;
  if (!load(bytes, again, error) || !(again == map)) __builtin_trap();
  return 0;
}
