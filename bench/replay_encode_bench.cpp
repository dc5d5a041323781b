// Encoding throughput of a large replay (2000 turns, about a million events,
// made in memory), turn by turn as the writer does, next to Debian's protobuf
// library serialising the same message and a memcpy of the same bytes; the
// heap and the page faults that encoding takes on top of the event log.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench_clock.h"
#include "match_files.pb.h"
#include "replay/replay_writer.h"

// ---- Heap accounting: every allocation of the program passes through here ----

namespace {
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
constexpr std::size_t kHeader = 16;  // keeps the 16-byte alignment of malloc
}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const std::size_t live = g_live += size;
  std::size_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return block + kHeader;
}
void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  g_live -= size;
  std::free(block);
}
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

using namespace orlix;

// A match-like mix: unit turns with their output, snapshots of every kind,
// damage, cooldowns, moves, one distribution and one stats record a round.
orlix::ReplayRecorder big_recorder() {
  std::vector<EnvironmentRow> rows(60, EnvironmentRow(60, Environment::Empty));
  ReplayRecorder recorder(std::move(rows), {{5, 5, Team::A}, {54, 54, Team::B}}, false);
  std::uint32_t id = 3;
  for (int turn = 0; turn < 2000; ++turn) {
    recorder.new_turn();
    for (int unit = 0; unit < 60; ++unit) {
      const auto x = static_cast<std::int32_t>((unit * 7 + turn) % 60);
      const auto y = static_cast<std::int32_t>((unit * 13) % 60);
      const EntityCommon common{id++, x, y, 20, 20, unit % 2 ? Team::B : Team::A};
      switch (unit % 5) {
        case 0: recorder.append(event::EntitySnapshot{Conveyor{common, ResourceStack{id, ResourceType::Titanium}, Direction::East}, common.id}); break;
        case 1: recorder.append(event::EntitySnapshot{BuilderBot{common, UnitState{1, 1, false}}, common.id}); break;
        case 2: recorder.append(event::EntitySnapshot{Gunner{common, TurretAmmo{4, ResourceType::Titanium}, {}, Direction::North}, common.id}); break;
        case 3: recorder.append(event::EntitySnapshot{Bridge{common, Pos{x + 2, y}, std::nullopt}, common.id}); break;
        default: recorder.append(event::EntitySnapshot{Harvester{common, 2, ResourceType::Titanium}, common.id}); break;
      }
      recorder.append(event::ActionCooldown{common.id, 2});
      recorder.append(event::Move{common.id, Pos{x, y + 1}});
      recorder.append(event::MoveCooldown{common.id, 1});
      recorder.append(event::HpChange{common.id, -(unit % 9) - 1});
      recorder.append(event::TurretShot{Pos{x, y}, Pos{x + 1, y + 3}});
      recorder.append(event::IndicatorDot{common.id, Pos{x, y}, 255, 0, 0});
      recorder.append(event::TurnRecord{"unit " + std::to_string(unit) + " moved\n", common.id, 0, false});
    }
    event::ResourceMoves moves;
    for (int m = 0; m < 55; ++m) moves.moves.push_back({{m % 60, 3}, {m % 60 + 1, 3}, id++});
    recorder.append(std::move(moves));
    recorder.append(event::RoundStats{{TeamResources{500 + turn, 10, turn * 10, turn, 1000},
                                       TeamResources{480, 0, turn * 9, 0, 1100}}});
  }
  return recorder;
}

std::size_t event_count(const ReplayRecorder& recorder) {
  std::size_t events = 0;
  for (const auto& turn : recorder.turns()) events += turn.size();
  return events;
}

long minor_faults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The writer's own path without the file system: every piece is looked at
// and dropped.
std::size_t encode_in_pieces(const ReplayRecorder& recorder, const ReplayOutcome& outcome) {
  std::size_t total = 0;
  const auto done = encode_replay_pieces(recorder, outcome, measure_replay(recorder, outcome),
                                         [&](std::span<const std::uint8_t> piece) {
                                           bench::keep(piece[piece.size() / 2]);
                                           total += piece.size();
                                           return FileResult<void>{};
                                         });
  if (!done) std::abort();
  return total;
}

}  // namespace

int main() {
  const ReplayRecorder recorder = big_recorder();
  const ReplayOutcome outcome{0, std::nullopt, "core_destroyed"};

  // The first encoding of the process: heap and page faults above what the
  // event log already holds.
  const std::size_t before = g_live.load();
  g_peak = before;
  const long faults_before = minor_faults();
  const std::size_t size = encode_in_pieces(recorder, outcome);
  const long faults = minor_faults() - faults_before;
  const std::size_t extra = g_peak.load() - before;

  const double pieces = bench::seconds_per_call([&] { bench::keep(encode_in_pieces(recorder, outcome)); }, 1, 5);
  const double whole = bench::seconds_per_call(
      [&] { bench::keep(encode_replay(recorder, outcome)->size()); }, 1, 5);

  // The same message in Debian's protobuf library, read back from our bytes.
  orlix::files::Replay message;
  if (!message.ParseFromString(*encode_replay(recorder, outcome))) std::abort();
  if (message.ByteSizeLong() != size) std::abort();
  std::string serialised;
  const double protobuf_string = bench::seconds_per_call(
      [&] {
        serialised.clear();
        message.SerializeToString(&serialised);
        bench::keep(serialised[size / 2]);
      },
      1, 5);
  std::string array(size, '\0');
  const double protobuf_array = bench::seconds_per_call(
      [&] {
        message.SerializeToArray(array.data(), static_cast<int>(size));
        bench::keep(array[size / 2]);
      },
      1, 5);

  const std::string source(size, 'x');
  std::string target(size, 'y');
  const double copy = bench::seconds_per_call(
      [&] {
        std::memcpy(target.data(), source.data(), size);
        bench::keep(target[size / 2]);
      },
      1, 5);

  const double mb = static_cast<double>(size) / 1e6;
  std::printf("replay: %zu turns, %zu events, %.1f MB\n", recorder.turns().size(), event_count(recorder), mb);
  std::printf("turn by turn (writer):       %8.1f MB/s\n", mb / pieces);
  std::printf("whole, into one string:      %8.1f MB/s\n", mb / whole);
  std::printf("protobuf SerializeToString:  %8.1f MB/s (baseline)\n", mb / protobuf_string);
  std::printf("protobuf SerializeToArray:   %8.1f MB/s (baseline)\n", mb / protobuf_array);
  std::printf("memcpy:                      %8.1f MB/s\n", mb / copy);
  std::printf("ratio writer / protobuf:     %8.3f (string), %.3f (array)\n", protobuf_string / pieces,
              protobuf_array / pieces);
  std::printf("first write: heap %.2f MB (%.4f x the output), %ld page faults\n",
              static_cast<double>(extra) / 1e6, static_cast<double>(extra) / static_cast<double>(size), faults);
  return 0;
}
