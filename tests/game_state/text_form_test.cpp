/*
 * Checks the exact wording of fault messages: text_of turns one value into text, fill puts such
 * texts into the placeholders of a template in order, and fault throws the filled text as an
 * InternalFault.
 */
#include "game/text_form.h"

#include <gtest/gtest.h>

#include "game/fault.h"

namespace orlix {
namespace {

TEST(TextForm, ValuesReadAsInFaultMessages) {
  EXPECT_EQ(text_of(Pos{3, -1}), "Pos { x: 3, y: -1 }");
  EXPECT_EQ(text_of(Team::A), "A");
  EXPECT_EQ(text_of(Team::B), "B");
  EXPECT_EQ(text_of(Environment::Empty), "Empty");
  EXPECT_EQ(text_of(Environment::Wall), "Wall");
  EXPECT_EQ(text_of(Environment::OreTitanium), "OreTitanium");
  EXPECT_EQ(text_of(Environment::OreAxionite), "OreAxionite");
  EXPECT_EQ(text_of(ResourceType::Titanium), "Titanium");
  EXPECT_EQ(text_of(ResourceType::RawAxionite), "RawAxionite");
  EXPECT_EQ(text_of(ResourceType::RefinedAxionite), "RefinedAxionite");
  // The empty optional has its own word, so a message can tell a missing stack from a present one.
  EXPECT_EQ(text_of(std::optional<ResourceStack>{}), "None");
  EXPECT_EQ(text_of(std::optional<ResourceStack>{ResourceStack{7, ResourceType::Titanium}}),
            "Some(ResourceStack { id: 7, resource_type: Titanium })");
}

TEST(TextForm, FillReplacesPlaceholdersInOrder) {
  EXPECT_EQ(fill("team {} is at the unit cap", Team::B), "team B is at the unit cap");
  EXPECT_EQ(fill("build_harvester called on non-ore tile {}: {}", Pos{1, 2}, Environment::Wall),
            "build_harvester called on non-ore tile Pos { x: 1, y: 2 }: Wall");
  EXPECT_EQ(fill("no placeholder"), "no placeholder");
  // The largest 32-bit unsigned value must keep its sign out of the text; printed as a signed
  // 32-bit number it would read -1.
  EXPECT_EQ(fill("id {}", std::uint32_t{4294967295u}), "id 4294967295");
}

TEST(InternalFault, CarriesTheFilledText) {
  try {
    fault("position out of bounds: {}", Pos{-1, 0});
    // The only comparison sits in the catch block, so without this line a fault that returned
    // would go unnoticed.
    FAIL() << "fault returned";
  } catch (const InternalFault& error) {
    EXPECT_STREQ(error.what(), "position out of bounds: Pos { x: -1, y: 0 }");
  }
}

}  // namespace
}  // namespace orlix
