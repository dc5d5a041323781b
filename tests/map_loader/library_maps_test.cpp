// Random valid maps serialised by Debian's protobuf library from the
// project's own schema load through our reader to the same rows and cores.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "map_loader/map_reader.h"
#include "match_files.pb.h"

namespace orlix {
namespace {

namespace pb = orlix::files;

// Unknown fields of every wire type, groups nested, with numbers above the
// message's own.
void add_unknown_fields(google::protobuf::UnknownFieldSet& fields, int first_free, std::mt19937_64& rng) {
  // Both ends are inclusive, and each caller passes the first number its message leaves free: 5
  // for the map, 2 for a row, 4 for a core, 3 for a position. A lower start could hit a real
  // field, and the loaded map would then rightly differ from the expected one.
  std::uniform_int_distribution<int> number(first_free, first_free + 2000);
  switch (rng() % 6) {
    case 0: fields.AddVarint(number(rng), rng()); break;
    case 1: fields.AddFixed32(number(rng), static_cast<std::uint32_t>(rng())); break;
    case 2: fields.AddFixed64(number(rng), rng()); break;
    // Each payload byte has the varint continuation bit set, so the field can only be skipped by
    // its length, which runs from 0 to 39.
    case 3: fields.AddLengthDelimited(number(rng), std::string(rng() % 40, '\x80')); break;
    case 4: {
      google::protobuf::UnknownFieldSet* group = fields.AddGroup(number(rng));
      // Numbers 1 and 3 are also fields of the map itself, so a reader that skipped just the start
      // tag would take the group's content for the map's own.
      group->AddVarint(1, rng());
      group->AddGroup(3)->AddLengthDelimited(2, "inner");
      break;
    }
    default: break;  // none this time
  }
}

google::protobuf::UnknownFieldSet& unknown_fields_of(google::protobuf::Message& message) {
  return *message.GetReflection()->MutableUnknownFields(&message);
}

struct RandomMap {
  pb::Map message;
  LoadedMap expected;
};

// Message and expected result grow side by side in the same order, so comparing them checks order
// as well as values. Width, height, core ids and unknown fields go into the message only, because
// the loaded map must not depend on them.
RandomMap random_map(std::mt19937_64& rng) {
  RandomMap out;
  auto any_int32 = [&] { return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng())); };
  // Gives 0 to below - 1; `below` must be positive, since it is the divisor.
  auto small = [&](int below) { return static_cast<int>(rng() % static_cast<std::uint64_t>(below)); };

  out.message.set_width(small(3) == 0 ? any_int32() : small(60));
  out.message.set_height(any_int32());
  add_unknown_fields(unknown_fields_of(out.message), 5, rng);

  const int rows = small(14);
  for (int y = 0; y < rows; ++y) {
    pb::TileRow* row = out.message.add_rows();
    std::vector<Environment>& expected_row = out.expected.tiles.emplace_back();
    const int width = small(4) == 0 ? small(3) : small(40);  // some rows short or empty
    for (int x = 0; x < width; ++x) {
      const int value = small(4);
      row->add_tiles(value);
      expected_row.push_back(static_cast<Environment>(value));
    }
    add_unknown_fields(unknown_fields_of(*row), 2, rng);
  }

  const int cores = 2 + small(5);
  // With 4 cores, small(3) gives 0 to 2 and so an index from 1 to 3; index 0 is kept for team A.
  const int first_b = small(cores - 1) + 1;  // both teams always have a core
  for (int i = 0; i < cores; ++i) {
    pb::CorePosition* core = out.message.add_cores();
    const Team team = i == 0 ? Team::A : i == first_b ? Team::B : static_cast<Team>(small(2));
    const std::int32_t x = small(2) ? any_int32() : small(3);  // zeros are left off the wire
    const std::int32_t y = small(2) ? any_int32() : small(3);
    core->set_id(small(3) == 0 ? any_int32() : 1);  // duplicate ids too
    core->set_team(static_cast<std::int32_t>(team));
    core->mutable_position()->set_x(x);
    core->mutable_position()->set_y(y);
    add_unknown_fields(unknown_fields_of(*core), 4, rng);
    add_unknown_fields(unknown_fields_of(*core->mutable_position()), 3, rng);
    out.expected.cores.push_back(MapCore{x, y, team});
  }
  return out;
}

TEST(LibraryMaps, RandomValidMapsLoadToTheSameRowsAndCores) {
  // The fixed seed makes a run repeatable, so the round number in a failure message is enough to
  // find the map again.
  std::mt19937_64 rng(20260101);
  for (int round = 0; round < 500; ++round) {
    const RandomMap map = random_map(rng);
    std::string bytes;
    ASSERT_TRUE(map.message.SerializeToString(&bytes));
    const auto loaded = map_from_bytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(loaded) << "map " << round << ": " << loaded.error().text;
    EXPECT_EQ(loaded->tiles, map.expected.tiles) << "map " << round;
    EXPECT_EQ(loaded->cores, map.expected.cores) << "map " << round;
  }
}

}  // namespace
}  // namespace orlix
