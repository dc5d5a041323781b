#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace orlix::testing {

// The heap procedure written out a second time, on (key, tag) pairs, with
// explicit swaps for the way up and the hole walk as its own loop.
class ModelHeap {
 public:
  void push(double key, std::uint32_t tag) {
    items_.emplace_back(key, tag);
    move_up(items_.size() - 1);
  }

  std::uint32_t pop() {
    const auto last = items_.back();
    items_.pop_back();
    const std::size_t n = items_.size();
    if (n == 0) return last.second;
    const std::uint32_t result = items_[0].second;
    std::size_t hole = 0;
    for (;;) {
      const std::size_t left = 2 * hole + 1;
      const std::size_t right = left + 1;
      if (right < n) {
        const std::size_t next = items_[left].first > items_[right].first ? left : right;
        items_[hole] = items_[next];
        hole = next;
      } else if (left == n - 1) {
        items_[hole] = items_[left];
        hole = left;
        break;
      } else {
        break;
      }
    }
    items_[hole] = last;
    move_up(hole);
    return result;
  }

  bool empty() const { return items_.empty(); }

 private:
  void move_up(std::size_t i) {
    while (i > 0 && items_[i].first > items_[(i - 1) / 2].first) {
      std::swap(items_[i], items_[(i - 1) / 2]);
      i = (i - 1) / 2;
    }
  }

  std::vector<std::pair<double, std::uint32_t>> items_;
};

}  // namespace orlix::testing
