// The numbers of the bot guide (docs/bots.md) against the engine's own
// tables: the cost table, the vision and marker ranges, the turrets' shots
// and the constants of its "Numbers at a glance" table. A change on either
// side that the other does not follow fails here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bindings/controller/work/core_actions.h"
#include "bindings/controller/work/vision.h"
#include "game/action_rules.h"
#include "game/build/cost_table.h"
#include "game/end_of_round.h"
#include "game/distribute/distribute.h"
#include "game/distribute/feeding.h"
#include "game/game.h"
#include "game/match_result.h"
#include "game/turret/turret_fire.h"
#include "game/turret/turret_geometry.h"

namespace orlix {
namespace {

using Row = std::vector<std::string>;

// One markdown table as plain text: the header line's cells, then the body rows without the dashed
// rule line.
struct Table {
  Row header;
  std::vector<Row> rows;
};

// Strips spaces at both ends but keeps inner ones and tabs: "  a b " has its first letter at 2 and
// its last at 4, so 3 characters stay. Text of spaces alone returns early, because substr from
// npos would throw.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of a table line "| a | b |".
Row cells_of(const std::string& line) {
  Row cells;
  std::string cell;
  // Dropping the leading bar avoids an empty first cell. The closing bar adds none either, since
  // getline finds nothing after it: " a | b |" gives two cells.
  std::istringstream in(line.substr(1));
  while (std::getline(in, cell, '|')) cells.push_back(trimmed(cell));
  return cells;
}

// True when the cells hold nothing but dashes and colons, as in "---" or ":-:". Empty cells pass
// too, so a row of blanks counts as a rule and is left out of the table.
bool is_rule(const Row& row) {
  for (const std::string& cell : row) {
    if (cell.find_first_not_of("-:") != std::string::npos) return false;
  }
  return true;
}

// Collects the tables in file order. A run of lines starting with a bar is one table, and a line
// that starts otherwise, even with a space, ends it. A file that cannot be opened fails the
// expectation and yields no tables.
std::vector<Table> tables_in(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<Table> tables;
  bool inside = false;
  std::string line;
  while (std::getline(in, line)) {
    // The empty test has to come first, as front() on an empty string is undefined.
    if (line.empty() || line.front() != '|') {
      inside = false;
      continue;
    }
    Row row = cells_of(line);
    // The first line of a run becomes the header; later ones are body rows unless they are the
    // rule.
    if (!inside) {
      tables.push_back({std::move(row), {}});
      inside = true;
    } else if (!is_rule(row)) {
      tables.back().rows.push_back(std::move(row));
    }
  }
  return tables;
}

// Reads the guide once for the whole suite and shares the parsed tables between the tests, which
// only look things up through rows_of.
class GuideNumbers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tables_ = new std::vector<Table>(tables_in(ORLIX_GUIDE)); }
  static void TearDownTestSuite() {
    delete tables_;
    tables_ = nullptr;
  }

  // The rows of the one table with this header, keyed by their first cell;
  // a missing table or a first cell seen twice fails the test.
  static std::map<std::string, Row> rows_of(const Row& header) {
    std::map<std::string, Row> rows;
    int found = 0;
    for (const Table& table : *tables_) {
      // The whole header must match, cell by cell and in order, so a renamed, moved or added
      // column makes the table count as missing.
      if (table.header != header) continue;
      ++found;
      for (const Row& row : table.rows) {
        // row[0] is there for each stored row: a line without cells passes is_rule and was dropped
        // while reading.
        EXPECT_EQ(row.size(), header.size()) << "a row of the table under \"" << header[0] << "\": " << row[0];
        // emplace keeps the first row under a repeated key and reports false, which is what
        // exposes the duplicate.
        EXPECT_TRUE(rows.emplace(row[0], row).second) << "row \"" << row[0] << "\" twice";
      }
    }
    EXPECT_EQ(found, 1) << "tables in the guide with the header starting \"" << header[0] << "\"";
    return rows;
  }

  static std::vector<Table>* tables_;
};
std::vector<Table>* GuideNumbers::tables_ = nullptr;

// A number cell; "–" stands for none.
std::optional<double> number(const std::string& cell) {
  // This is an en dash, not the ASCII hyphen; a cell with a plain "-" goes on to stod, which
  // throws.
  if (cell == "–") return std::nullopt;
  std::size_t used = 0;
  const double value = std::stod(cell, &used);
  // stod stops at the first character it cannot use, so "10%" gives 10 with used at 2 against a
  // size of 3, and the leftover fails the test.
  EXPECT_EQ(used, cell.size()) << "not a number: " << cell;
  return value;
}

// Compares one cell with an engine value. A dash gives an empty optional, which equals no number
// and so fails. The ASSERT leaves only this helper; the calling test goes on with its next check.
void expect_number(const Row& row, std::size_t column, std::int64_t engine) {
  ASSERT_LT(column, row.size());
  EXPECT_EQ(number(row[column]), static_cast<double>(engine)) << row[0] << ", column " << column;
}

// Ties an engine kind to the two spellings the guide uses for it; label is the key into the maps
// from rows_of.
struct Named {
  EntityKind kind;
  const char* entity_type;  // the orlix.EntityType member
  const char* label;        // the guide's name of the kind
};
// The tests below walk this list. A kind left out here but present in the guide's cost table makes
// the row counts differ and fails.
constexpr Named kKinds[] = {
    {EntityKind::BuilderBot, "BUILDER_BOT", "builder bot"},
    {EntityKind::Conveyor, "CONVEYOR", "conveyor"},
    {EntityKind::Splitter, "SPLITTER", "splitter"},
    {EntityKind::ArmouredConveyor, "ARMOURED_CONVEYOR", "armoured conveyor"},
    {EntityKind::Bridge, "BRIDGE", "bridge"},
    {EntityKind::Harvester, "HARVESTER", "harvester"},
    {EntityKind::Foundry, "FOUNDRY", "foundry"},
    {EntityKind::Road, "ROAD", "road"},
    {EntityKind::Barrier, "BARRIER", "barrier"},
    {EntityKind::Marker, "MARKER", "marker"},
    {EntityKind::Core, "CORE", "core"},
    {EntityKind::Gunner, "GUNNER", "gunner"},
    {EntityKind::Sentinel, "SENTINEL", "sentinel"},
    {EntityKind::Breach, "BREACH", "breach"},
    {EntityKind::Launcher, "LAUNCHER", "launcher"},
};

// Looks up each kind by label and compares its cells with cost_of, then compares the counts to
// catch rows that belong to no listed kind.
TEST_F(GuideNumbers, CostTableShowsEveryPlaceableKindAsTheEngineCharges) {
  const auto rows = rows_of({"kind", "`EntityType`", "titanium", "axionite", "hit points", "cost scale + (%)",
                             "unit cap"});
  // Counts the kinds found in the guide. Labels differ and row keys are unique, so an equal count
  // at the end means no row is left over.
  std::size_t shown = 0;
  for (const Named& named : kKinds) {
    const KindCost& cost = cost_of(named.kind);
    const auto row = rows.find(named.label);
    if (named.kind == EntityKind::Core) {
      // Cores come only from the map; the guide gives their hit points in
      // its table of numbers.
      EXPECT_EQ(row, rows.end());
      continue;
    }
    ASSERT_NE(row, rows.end()) << named.label;
    ++shown;
    const Row& cells = row->second;
    // The guide sets the member name in backticks, and they are part of the cell text.
    EXPECT_EQ(cells[1], std::string("`") + named.entity_type + "`");
    expect_number(cells, 2, cost.titanium);
    expect_number(cells, 3, cost.axionite);
    expect_number(cells, 4, cost.hp);
    // The engine keeps the scale in per mille, the guide in percent.
    const std::optional<double> percent = number(cells[5]);
    // Stops the test on a dash, since the next line dereferences the optional.
    ASSERT_TRUE(percent.has_value()) << named.label;
    // 2.5 percent becomes 25 per mille. Rounding removes the small binary error a decimal fraction
    // can bring, where truncation could land one lower.
    EXPECT_EQ(std::lround(*percent * 10.0), cost.scale_increment) << named.label;
    EXPECT_EQ(cells[6], cost.unit_cap ? "yes" : "no") << named.label;
  }
  EXPECT_EQ(rows.size(), shown) << "the cost table names a kind the engine does not have";
}

// Only kinds that is_unit accepts need a row; the final count rejects rows for anything else.
TEST_F(GuideNumbers, VisionAndMarkerRangesOfEveryUnit) {
  const auto rows = rows_of({"unit", "vision radius²", "marker range²"});
  std::size_t units = 0;
  for (const Named& named : kKinds) {
    if (!is_unit(named.kind)) continue;
    ++units;
    const auto row = rows.find(named.label);
    ASSERT_NE(row, rows.end()) << named.label;
    expect_number(row->second, 1, bindings::vision_radius_sq(named.kind).value());
    expect_number(row->second, 2, marker_range(named.kind).value());
  }
  EXPECT_EQ(rows.size(), units);
}

TEST_F(GuideNumbers, TurretShots) {
  const auto rows = rows_of({"turret", "reach (r²)", "damage", "with refined axionite", "ammunition per shot",
                             "cooldown added"});
  // The expected cells of one turret's row; an empty damage stands for a dash in the guide.
  struct Shot {
    const char* turret;
    std::int64_t reach;
    std::optional<std::int32_t> damage, refined_damage;
    ShotCost cost;
  };
  const Shot shots[] = {
      {"gunner", kGunnerReachSq, kGunnerDamage, kGunnerRefinedDamage, kGunnerShot},
      // Refined ammunition stuns; the damage stays.
      {"sentinel", kSentinelReachSq, kSentinelDamage, kSentinelDamage, kSentinelShot},
      // A breach loads refined axionite only.
      {"breach", kBreachReachSq, kBreachDamage, kBreachDamage, kBreachShot},
      {"launcher", kLauncherReachSq, std::nullopt, std::nullopt, kLauncherThrow},
  };
  for (const Shot& shot : shots) {
    const auto row = rows.find(shot.turret);
    ASSERT_NE(row, rows.end()) << shot.turret;
    const Row& cells = row->second;
    expect_number(cells, 1, shot.reach);
    // Optionals are compared as a whole: two empty ones are equal, so the launcher passes only
    // with a dash, and a dash fails for a turret that has damage.
    EXPECT_EQ(number(cells[2]), shot.damage ? std::optional<double>(*shot.damage) : std::nullopt) << shot.turret;
    EXPECT_EQ(number(cells[3]), shot.refined_damage ? std::optional<double>(*shot.refined_damage) : std::nullopt)
        << shot.turret;
    expect_number(cells, 4, shot.cost.ammo);
    expect_number(cells, 5, shot.cost.cooldown);
  }
  EXPECT_EQ(rows.size(), std::size(shots));
}

// Checks both directions: each constant below needs a row with its value, and each row needs a
// constant.
TEST_F(GuideNumbers, NumbersAtAGlance) {
  const auto rows = rows_of({"number", "value"});
  // The keys repeat the first cells of the guide's table letter for letter; rewording a row there
  // means changing its key here.
  const std::map<std::string, std::int64_t> engine = {
      {"titanium each team starts with", kStartingTitanium},
      {"hit points of a core", kCoreHp},
      {"rounds in a match, at most", kRoundLimit},
      {"units a team may hold", kUnitCap},
      {"titanium or refined axionite one stack credits at a core", kStackValue},
      {"rounds between two stacks of a harvester", kHarvesterCooldown},
      {"ammunition one stack gives a turret", kAmmoPerStack},
      {"titanium to turn a gunner", kGunnerRotationCost},
      {"titanium a builder bot's attack costs", kBuilderAttackCost},
      {"titanium a heal costs", kHealCost},
      {"titanium each team receives every fourth round", kIncomeTitanium},
      {"rounds between two payments of income", kIncomeInterval},
      {"characters kept of a resign message", static_cast<std::int64_t>(bindings::kResignMessageLength)},
  };
  // The cost table test skips the core, so this line ties the hit points in the engine's cost
  // table to the constant compared with the guide.
  EXPECT_EQ(cost_of(EntityKind::Core).hp, kCoreHp);
  for (const auto& [label, value] : engine) {
    const auto row = rows.find(label);
    ASSERT_NE(row, rows.end()) << label;
    expect_number(row->second, 1, value);
  }
  for (const auto& [label, row] : rows) {
    EXPECT_TRUE(engine.contains(label)) << "no engine constant behind \"" << label << "\"";
  }
}

}  // namespace
}  // namespace orlix
