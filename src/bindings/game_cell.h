#pragma once
// The match's Game behind a shared handle with a borrow flag: any number of
// readers or one writer. A borrow that conflicts is refused at once with an
// internal fault (EngineFault in Python); nothing ever waits, because the only
// way to conflict is Python code re-entering the engine during a call.

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

#include "game/fault.h"
#include "game/game.h"

namespace orlix::bindings {

inline constexpr const char* kAlreadyWriting = "game state already borrowed for writing";
inline constexpr const char* kAlreadyBorrowed = "game state already borrowed";

namespace detail {
struct GameCell {
  explicit GameCell(Game g) : game(std::move(g)) {}
  Game game;
  std::int32_t borrows = 0;  // > 0: that many readers; -1: one writer
};
}  // namespace detail

class ReadBorrow {
 public:
  ReadBorrow(const ReadBorrow&) = delete;
  ReadBorrow& operator=(const ReadBorrow&) = delete;
  ~ReadBorrow() {
    assert(cell_->borrows > 0);
    --cell_->borrows;
  }

  const Game& operator*() const { return cell_->game; }
  const Game* operator->() const { return &cell_->game; }

 private:
  friend class GameHandle;
  explicit ReadBorrow(detail::GameCell& cell) : cell_(&cell) {
    if (cell.borrows < 0) fault(kAlreadyWriting);
    ++cell.borrows;
  }

  detail::GameCell* cell_;
};

class WriteBorrow {
 public:
  WriteBorrow(const WriteBorrow&) = delete;
  WriteBorrow& operator=(const WriteBorrow&) = delete;
  ~WriteBorrow() {
    assert(cell_->borrows == -1);
    cell_->borrows = 0;
  }

  Game& operator*() const { return cell_->game; }
  Game* operator->() const { return &cell_->game; }

 private:
  friend class GameHandle;
  explicit WriteBorrow(detail::GameCell& cell) : cell_(&cell) {
    if (cell.borrows != 0) fault(kAlreadyBorrowed);
    cell.borrows = -1;
  }

  detail::GameCell* cell_;
};

// One share of the cell. The runner holds one for the match; each Controller
// holds a clone. The Game lives until the last share is gone.
class GameHandle {
 public:
  // ---- Construction ----
  GameHandle() = default;
  explicit GameHandle(Game game) : cell_(std::make_shared<detail::GameCell>(std::move(game))) {}
  GameHandle clone() const { return *this; }

  // ---- Borrowing ----
  ReadBorrow read() const { return ReadBorrow(checked_cell()); }
  WriteBorrow write() const { return WriteBorrow(checked_cell()); }

  // ---- Inspection ----
  explicit operator bool() const { return cell_ != nullptr; }
  long share_count() const { return cell_.use_count(); }
  bool same_cell(const GameHandle& other) const { return cell_ == other.cell_; }

 private:
  detail::GameCell& checked_cell() const {
    assert(cell_);
    return *cell_;
  }

  std::shared_ptr<detail::GameCell> cell_;
};

}  // namespace orlix::bindings
