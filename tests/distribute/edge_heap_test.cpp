#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "game/distribute/edge_heap.h"

namespace orlix {
namespace {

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

TEST(EdgeHeap, EqualKeysComeOutInTheHoleWalkOrder) {
  // Traced by hand: with all keys equal nothing moves up on push, and each
  // pop walks the hole to the right child.
  EdgeHeap heap;
  for (std::uint32_t tag = 0; tag < 5; ++tag) heap.push({1.5, tag, 100 + tag});
  std::vector<std::uint32_t> order;
  while (!heap.empty()) {
    const EdgeCandidate item = heap.pop();
    EXPECT_EQ(item.sink, 100 + item.source);  // the payload travels with its key
    order.push_back(item.source);
  }
  EXPECT_EQ(order, (std::vector<std::uint32_t>{0, 2, 4, 1, 3}));
}

TEST(EdgeHeap, LargerKeysFirst) {
  EdgeHeap heap;
  const double keys[] = {0.25, 2147483647.5, -3.75, 0.5, -3.25, 2147483647.25};
  for (std::uint32_t i = 0; i < 6; ++i) heap.push({keys[i], i, 0});
  std::vector<std::uint32_t> order;
  while (!heap.empty()) order.push_back(heap.pop().source);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 5, 3, 0, 4, 2}));
}

TEST(EdgeHeap, ManyEqualKeysFollowTheModelThroughMixedPushesAndPops) {
  // Few distinct keys so that ties are everywhere; pops interleave with pushes
  // as the distribution's refills do.
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    std::mt19937 draw(seed);
    EdgeHeap heap;
    ModelHeap model;
    std::vector<std::uint32_t> got;
    std::vector<std::uint32_t> expected;
    std::uint32_t next_tag = 0;
    for (int step = 0; step < 3000; ++step) {
      if (model.empty() || draw() % 3 != 0) {
        const double key = static_cast<double>(draw() % 3);
        heap.push({key, next_tag, 0});
        model.push(key, next_tag);
        ++next_tag;
      } else {
        got.push_back(heap.pop().source);
        expected.push_back(model.pop());
      }
    }
    while (!model.empty()) {
      ASSERT_FALSE(heap.empty());
      got.push_back(heap.pop().source);
      expected.push_back(model.pop());
    }
    EXPECT_TRUE(heap.empty());
    EXPECT_EQ(got, expected) << "seed " << seed;
  }
}

}  // namespace
}  // namespace orlix
