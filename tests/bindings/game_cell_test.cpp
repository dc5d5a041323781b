// The borrow rules of the game cell, without Python: many readers or one
// writer, refused at once with the fault text, and always released.

#include <gtest/gtest.h>

#include "bindings/game_cell.h"
#include "support/game_fixture.h"

namespace orlix::testing {
namespace {

using bindings::GameHandle;

GameHandle small_cell() { return GameHandle(game_with_turn(open_rows(8, 8), {{2, 2, Team::A}, {5, 5, Team::B}})); }

std::string fault_of(auto&& borrow) {
  try {
    borrow();
  } catch (const InternalFault& fault) {
    return fault.what();
  }
  return "(no fault)";
}

TEST(GameCell, ManyReadersAtOnce) {
  const GameHandle handle = small_cell();
  const GameHandle share = handle.clone();
  const auto first = handle.read();
  const auto second = share.read();
  EXPECT_EQ(&*first, &*second);
  EXPECT_EQ(first->game_map.width(), 8);
}

TEST(GameCell, ConflictingBorrowsAreRefused) {
  const GameHandle handle = small_cell();
  {
    const auto reading = handle.read();
    EXPECT_EQ(fault_of([&] { handle.write(); }), "game state already borrowed");
  }
  {
    const auto writing = handle.write();
    EXPECT_EQ(fault_of([&] { handle.read(); }), "game state already borrowed for writing");
    EXPECT_EQ(fault_of([&] { handle.clone().write(); }), "game state already borrowed");
  }
  // Every refused and every finished borrow left the flag clear.
  handle.write()->round = 4;
  EXPECT_EQ(handle.read()->round, 4);
}

TEST(GameCell, BorrowReleasedWhenTheBorrowerThrows) {
  const GameHandle handle = small_cell();
  EXPECT_THROW(
      {
        const auto writing = handle.write();
        fault("unknown unit");
      },
      InternalFault);
  EXPECT_NO_THROW(handle.write());
}

TEST(GameCell, SharesKeepTheGame) {
  GameHandle share;
  {
    const GameHandle owner = small_cell();
    share = owner.clone();
    EXPECT_EQ(owner.share_count(), 2);
    EXPECT_TRUE(share.same_cell(owner));
  }
  EXPECT_EQ(share.share_count(), 1);
  EXPECT_EQ(share.read()->game_map.height(), 8);
}

}  // namespace
}  // namespace orlix::testing
