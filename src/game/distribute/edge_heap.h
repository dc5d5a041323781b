#pragma once
// The priority queue of the resource distribution. The order in which equal
// keys come out decides which transfers win, and so every later random draw of
// the match; std::priority_queue and std::push_heap break ties differently, so
// the heap is written out here.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orlix {

// A candidate transfer. Source and sink are row-major tile indices
// (y * width + x) of the distribution's working grid.
struct EdgeCandidate {
  double key = 0.0;  // priority plus a random fraction; larger keys come first
  std::uint32_t source = 0;
  std::uint32_t sink = 0;
};

// Array-based binary max-heap ordered by key alone; the parent of index i is
// (i - 1) / 2.
class EdgeHeap {
 public:
  // ---- Capacity ----
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  void reserve(std::size_t count) { items_.reserve(count); }

  // ---- Queue ----
  // Appends the item and moves it up while its key is strictly greater than
  // its parent's.
  void push(const EdgeCandidate& item) {
    items_.push_back(item);
    sift_up(items_.size() - 1);
  }

  // Takes the root. The last item fills the gap by walking a hole from the
  // root down to a leaf along the greater child (the right one when the left
  // is not greater) and then moving up from there.
  EdgeCandidate pop() {
    assert(!items_.empty());
    const EdgeCandidate last = items_.back();
    items_.pop_back();
    if (items_.empty()) return last;

    const EdgeCandidate top = items_.front();
    const std::size_t end = items_.size();
    std::size_t hole = 0;
    std::size_t child = 1;
    while (child + 1 < end) {  // two children inside the heap
      if (!(items_[child].key > items_[child + 1].key)) ++child;
      items_[hole] = items_[child];
      hole = child;
      child = 2 * hole + 1;
    }
    if (child + 1 == end) {  // exactly one child, the last index
      items_[hole] = items_[child];
      hole = child;
    }
    items_[hole] = last;
    sift_up(hole);
    return top;
  }

 private:
  void sift_up(std::size_t index) {
    const EdgeCandidate item = items_[index];
    while (index > 0) {
      const std::size_t parent = (index - 1) / 2;
      if (!(item.key > items_[parent].key)) break;
      items_[index] = items_[parent];
      index = parent;
    }
    items_[index] = item;
  }

  std::vector<EdgeCandidate> items_;
};

}  // namespace orlix
