// Decoding throughput of a 200x200 map next to a memcpy of the same bytes.

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_clock.h"
#include "map_loader/map_reader.h"
#include "replay/map_encoding.h"

// Encodes a synthetic map in memory, proves that it decodes back to the same rows and cores, and
// only then times decoding and copying that one buffer, so both rates share a byte count.
int main() {
  using namespace orlix;
  std::vector<std::vector<Environment>> rows(200, std::vector<Environment>(200));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // The outer % 4 keeps values in 0 to 3; x = 1, y = 1 gives 10 % 11 % 4 = 2.
    for (std::size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = static_cast<Environment>((x * 7 + y * 3) % 11 % 4);
  }
  const std::vector<MapCore> cores{{10, 10, Team::A}, {189, 189, Team::B}};
  auto body = [&](auto& out) { encode_map(out, rows, cores); };
  // One generic lambda drives both passes, so the size measured here matches what the writer,
  // given only a bare pointer, puts out.
  std::vector<std::uint8_t> bytes(wire::WireSizer::size_of(body));
  wire::WireWriter writer(bytes.data());
  body(writer);

  const auto check = map_from_bytes(bytes);
  if (!check || check->tiles != rows || check->cores != cores) {
    std::printf("the map did not decode to its rows and cores\n");
    return 1;
  }

  constexpr int kCalls = 2000;
  // Dereferences without a test, relying on the check above.
  const double decode = bench::seconds_per_call([&] { bench::keep(map_from_bytes(bytes)->tiles.size()); }, kCalls);
  std::vector<std::uint8_t> target(bytes.size());
  const double copy = bench::seconds_per_call(
      [&] {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        bench::keep(target[bytes.size() / 2]);
      },
      kCalls);

  const double mb = static_cast<double>(bytes.size()) / 1e6;
  std::printf("map: 200x200, %zu bytes\n", bytes.size());
  std::printf("map_from_bytes:           %8.1f MB/s\n", mb / decode);
  std::printf("memcpy (baseline):        %8.1f MB/s\n", mb / copy);
  // Times are inverted to compare rates: 1 us copying against 4 us decoding prints 0.250.
  std::printf("ratio decode / memcpy:    %8.3f\n", copy / decode);
  return 0;
}
