#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "distribute/model_heap.h"
#include "game/distribute/edge_heap.h"

namespace orlix {
namespace {

using testing::ModelHeap;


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
