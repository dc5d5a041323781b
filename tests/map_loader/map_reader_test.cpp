// The map reader's checks in their order, and reading the file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "map_bytes.h"
#include "map_loader/map_reader.h"
#include "support/special_files.h"

namespace orlix::testing {
namespace {

// Folds both outcomes into one string, so a bad input that loads after all shows up as "loaded"
// beside the error text that was expected.
std::string load_text(const Bytes& bytes) {
  const auto map = map_from_bytes(bytes);
  return map ? "loaded" : map.error().text;
}

// Satisfies the rule of one core per team, so that in the cases that include it the other part of
// the input is the only thing left to refuse.
const Bytes kTwoCores = cat({core_at(0, 1, 1), core_at(1, 4, 1)});

// Where an input breaks several rules, the expected text shows which check wins: decoding, then
// the tiles of all rows, then each core in turn with its position before its team, and last the
// presence of both teams. For instance, a core without position comes before tile 5 in the bytes,
// yet the tile is reported. The lone byte 0x08 in the last case is the tag of field 1 as a varint
// with no value behind it, which outranks the bad tile 9.
TEST(MapReader, ChecksComeInTheirOrder) {
  struct Case {
    const char* name;
    Bytes input;
    std::string expected;
  } cases[] = {
      {"empty file", {}, "map must have a core for each team"},
      {"only team A", cat({map_row(packed(1, {0, 0})), core_at(0, 1, 1), core_at(0, 2, 1)}),
       "map must have a core for each team"},
      {"only team B", core_at(1, 1, 1), "map must have a core for each team"},
      {"tile 4", cat({map_row(packed(1, {0, 4})), kTwoCores}), "unknown environment value: 4"},
      {"tile -1", cat({map_row(packed(1, {-1})), kTwoCores}), "unknown environment value: -1"},
      {"first bad tile in row order",
       cat({map_row(packed(1, {0, 7})), map_row(packed(1, {9})), kTwoCores}), "unknown environment value: 7"},
      {"bad tile before a core without position", cat({map_core(int32_field(2, 0)), map_row(packed(1, {5}))}),
       "unknown environment value: 5"},
      {"position checked before team", cat({map_core(int32_field(2, 5)), kTwoCores}), "core missing position"},
      {"team 5 with position", cat({core_at(5, 1, 1), kTwoCores}), "unknown team value: 5"},
      {"team -1", cat({kTwoCores, core_at(-1, 1, 1)}), "unknown team value: -1"},
      {"cores one by one", cat({core_at(0, 1, 1), core_at(2, 1, 1), map_core(int32_field(2, 1))}),
       "unknown team value: 2"},
      {"missing position after a good core", cat({core_at(0, 1, 1), map_core({})}), "core missing position"},
      {"decode error before any check", cat({map_row(packed(1, {9})), raw({0x08})}),
       "failed to decode Protobuf message: Map.width: invalid varint"},
  };
  for (const Case& c : cases) EXPECT_EQ(load_text(c.input), c.expected) << c.name;
}

TEST(MapReader, KeepsRowsAndCoresAsGiven) {
  const auto map = map_from_bytes(cat({
      int32_field(1, 99),  // width and height that contradict the rows
      int32_field(2, -3),
      map_row(packed(1, {0, 1, 2, 3})),
      map_row({}),  // a row without tiles
      map_row(packed(1, {3})),
      map_core(cat({int32_field(1, 7), int32_field(2, 0), core_position({})})),  // at (0, 0)
      map_core(cat({int32_field(1, 7), int32_field(2, 1), core_position(cat({int32_field(1, -2), int32_field(2, 2)}))})),
      map_core(cat({int32_field(1, 7), int32_field(2, 0), core_position(int32_field(2, 40))})),
  }));
  ASSERT_TRUE(map) << map.error().text;
  using E = Environment;
  // The rows stay ragged at 4, 0 and 1 tiles: the one without content remains as an empty row, and
  // nothing is padded or cut to the stated width of 99.
  EXPECT_EQ(map->tiles, (std::vector<std::vector<Environment>>{
                            {E::Empty, E::Wall, E::OreTitanium, E::OreAxionite}, {}, {E::OreAxionite}}));
  // Coordinates absent from the bytes read as zero, so the empty position becomes (0, 0) and the
  // one with only its second field becomes (0, 40). All three cores share id 7 and none is dropped
  // as a duplicate.
  EXPECT_EQ(map->cores, (std::vector<MapCore>{{0, 0, Team::A}, {-2, 2, Team::B}, {0, 40, Team::A}}));
}

// Gives each test a folder of its own, named by process id and test name, so that tests running in
// parallel processes do not touch each other's files.
class MapFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("orlix_map_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that was killed before TearDown may have left a folder of
    // the same name.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the path is handed to a reader.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(MapFile, LoadsTheWholeFile) {
  // Large enough that one read call is unlikely to return it all.
  Bytes row_values;
  // Values 0 to 3 each take a single varint byte, so these bytes already are a packed tile list
  // and their count equals the number of tiles.
  for (int i = 0; i < 300000; ++i) row_values.push_back(static_cast<std::uint8_t>(i % 4));
  const std::string path = write("big.map", cat({delimited(3, delimited(1, row_values)), kTwoCores}));
  const auto map = load_map(path);
  ASSERT_TRUE(map) << map.error().text;
  ASSERT_EQ(map->tiles.size(), 1u);
  ASSERT_EQ(map->tiles[0].size(), row_values.size());
  // 299999 % 4 is 3, the value of OreAxionite, so the very last byte of the row is checked too.
  EXPECT_EQ(map->tiles[0][299999], Environment::OreAxionite);
  EXPECT_EQ(map->cores.size(), 2u);
}

TEST_F(MapFile, FailuresCarryTheirText) {
  const std::string folder = folder_.string();
  const std::string one_team = write("one_team.map", core_at(1, 1, 1));
  // 0x1a is the tag of field 3 with a length, and 0x09 announces nine bytes of which only one
  // follows.
  const std::string cut = write("cut.map", cat({kTwoCores, raw({0x1a, 0x09, 0x08})}));
  // The path with the NUL is built with an explicit length of 9, since a plain literal would end
  // at the NUL. The part before it names a real file, so cutting the path there would yield the
  // missing core text instead of the expected one.
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {folder + "/missing.map", "No such file or directory (os error 2)"},
      {folder, "Is a directory (os error 21)"},
      {one_team + std::string("\0.ignored", 9), "path contains a NUL byte"},
      {one_team, "map must have a core for each team"},
      {cut, "failed to decode Protobuf message: Map.rows: buffer underflow"},
  };
  for (const Case& c : cases) {
    const auto map = load_map(c.path);
    ASSERT_FALSE(map) << c.path;
    EXPECT_EQ(map.error().text, c.expected) << c.path;
  }
}

// Nothing but a regular file is opened as a map, and nothing blocks: a FIFO
// without a writer would keep open() waiting for ever, /dev/zero never ends.
TEST_F(MapFile, SpecialFilesFailAtOnce) {
  const std::string map = write("good.map", kTwoCores);
  std::filesystem::create_symlink(map, folder_ / "link.map");
  std::filesystem::create_symlink(folder_, folder_ / "folder_link");
  // Read as a file, /dev/null would be empty and fail for its missing cores, so the expected text
  // shows that the file type is checked before the content. The link to the folder is followed
  // like the link to the map and gives the directory error.
  struct Case {
    std::string path;
    std::string expected;  // "" when it loads
  } cases[] = {
      {make_fifo(folder_ / "pipe.map"), "not a regular file"},
      {make_socket(folder_ / "socket.map"), "not a regular file"},
      {"/dev/null", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {(folder_ / "folder_link").string(), "Is a directory (os error 21)"},
      {(folder_ / "link.map").string(), ""},  // a link to a map is the map
  };
  for (const Case& c : cases) {
    const auto loaded = load_map(c.path);
    // A map that loads becomes the empty string, so one comparison serves both the good and the
    // refused paths.
    EXPECT_EQ(loaded ? "" : loaded.error().text, c.expected) << c.path;
  }
}

// A file that claims 100 GiB but holds none of it on disk. Returns "" when
// the file system cannot make one.
std::string sparse_file(const std::filesystem::path& folder, off_t size) {
  const std::string path = (folder / "sparse.map").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return "";
  // Extending a file with ftruncate writes no data: the new range reads back as zeros and takes up
  // disk space only where the file system cannot leave holes.
  const bool made = ::ftruncate(fd, size) == 0;
  ::close(fd);
  return made ? path : "";
}

#if !defined(__SANITIZE_ADDRESS__)
// Runs in a child process with its address space capped at 1 GiB: the reader
// must run out of memory part way and say so, not throw std::bad_alloc.
[[noreturn]] void load_with_capped_memory(const std::string& path) {
  // Soft and hard limit are both set. An unprivileged process cannot raise a lowered hard limit
  // again, which is why this must happen in a child and not in the test process itself.
  const rlimit cap{1ull << 30, 1ull << 30};
  // Status 3 keeps a failed set-up apart from status 1, which means that the map loaded.
  if (::setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(3);
  const auto map = load_map(path);
  // EXPECT_EXIT matches its pattern against what the child writes to stderr, so the error text has
  // to go there.
  std::fprintf(stderr, "%s\n", map ? "loaded" : map.error().text.c_str());
  // The status is reversed on purpose: 0 stands for the expected error. _Exit runs no exit
  // handlers or static destructors and need not flush streams, which does no harm here because
  // stderr is not fully buffered and the line ends in a newline.
  std::_Exit(map ? 1 : 0);
}
#endif

TEST_F(MapFile, AHugeSparseFileRunsOutOfMemoryAsAnError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under a capped address space";
#else
  // The shift is done in off_t because 100 << 30 does not fit in an int. The result is a hundred
  // times the memory cap.
  const std::string path = sparse_file(folder_, off_t{100} << 30);
  if (path.empty()) GTEST_SKIP() << "no sparse files here";
  EXPECT_EXIT(load_with_capped_memory(path), ::testing::ExitedWithCode(0),
              "^Cannot allocate memory \\(os error 12\\)\n$");
#endif
}

TEST_F(MapFile, ASparseFileIsReadForWhatItHolds) {
  // Claims 8 MiB, all zeros: read whole, then refused by the decoder at its
  // first byte, field number 0.
  const std::string path = sparse_file(folder_, off_t{8} << 20);
  if (path.empty()) GTEST_SKIP() << "no sparse files here";
  const auto map = load_map(path);
  ASSERT_FALSE(map);
  EXPECT_EQ(map.error().text, "failed to decode Protobuf message: invalid tag value: 0");
}

}  // namespace
}  // namespace orlix::testing
