#include "game/distribute/distribute.h"

#include <span>
#include <variant>
#include <vector>

#include "game/distribute/edge_heap.h"
#include "game/distribute/feeding.h"
#include "game/fault.h"

namespace orlix {

std::int32_t edge_priority(const Edge& edge, std::int32_t source_out_degree,
                           std::size_t sink_source_count,
                           const decltype(Game::last_moved)& last_moved) {
  if (source_out_degree == 1 && sink_source_count == 1) return kExclusivePriority;
  const auto found = last_moved.find(edge);
  return found == last_moved.end() ? 0 : -found->second;
}

namespace {

// Working data of one tile for one call. Nothing here outlives the call.
struct TileWork {
  Entity* building = nullptr;       // the entity whose footprint covers the tile
  std::uint32_t sources_begin = 0;  // the tile's list of sources, as a sink
  std::uint32_t source_count = 0;
  std::int32_t out_degree = 0;  // output targets on the map that hold a building
  bool done = false;            // may not send (any more) this round
};

// One call of the distribution. The lists of sources per sink are kept in one
// flat array; sinks are visited column by column, which is the ascending
// (x, then y) order that fixes the order of the random draws.
class Distribution {
 public:
  explicit Distribution(Game& game)
      : game_(game),
        width_(static_cast<std::uint32_t>(game.game_map.width())),
        height_(static_cast<std::uint32_t>(game.game_map.height())),
        tiles_(static_cast<std::size_t>(width_) * height_) {}

  void run() {
    scan();
    queue_first_edges();
    transfer();
    credit_cores();
    record();
  }

 private:
  struct Link {
    std::uint32_t sink;
    std::uint32_t source;
  };

  Pos pos_of(std::uint32_t index) const {
    return {static_cast<std::int32_t>(index % width_), static_cast<std::int32_t>(index / width_)};
  }
  std::uint32_t index_of(Pos pos) const {
    return static_cast<std::uint32_t>(pos.y) * width_ + static_cast<std::uint32_t>(pos.x);
  }
  std::span<const std::uint32_t> sources_of(std::uint32_t sink) const {
    const TileWork& tile = tiles_[sink];
    return {sources_.data() + tile.sources_begin, tile.source_count};
  }

  // Every tile with a building, row by row: who is ready, and who points at
  // whom. Feeders that are not ready are still listed as sources.
  void scan() {
    const std::vector<Tile>& grid = game_.game_map.tiles();
    std::vector<Link> links;
    links.reserve(grid.size());
    std::size_t ready = 0;
    for (std::uint32_t index = 0; index < grid.size(); ++index) {
      const Tile& tile = grid[index];
      if (!tile.building) continue;
      Entity* building = game_.get_entity(*tile.building);
      if (building == nullptr) fault("tile building id missing entity {}", *tile.building);
      TileWork& work = tiles_[index];
      work.building = building;
      if (offered_resource(*building)) ++ready;
      else work.done = true;
      for (Pos target : output_targets(*building)) {
        if (!game_.game_map.in_bounds(target)) continue;
        const std::uint32_t sink = index_of(target);
        if (!grid[sink].building) continue;
        links.push_back({sink, index});
        ++tiles_[sink].source_count;
        ++work.out_degree;
      }
    }

    // Group the links by sink, keeping scan order within each list.
    std::uint32_t begin = 0;
    for (TileWork& work : tiles_) {
      work.sources_begin = begin;
      begin += work.source_count;
      work.source_count = 0;
    }
    sources_.resize(links.size());
    for (const Link& link : links) {
      TileWork& sink = tiles_[link.sink];
      sources_[sink.sources_begin + sink.source_count++] = link.source;
    }
    heap_.reserve(links.size());
    moves_.reserve(ready);
  }

  void queue_first_edges() {
    for (std::uint32_t x = 0; x < width_; ++x) {
      for (std::uint32_t y = 0; y < height_; ++y) {
        const std::uint32_t sink = y * width_ + x;
        for (std::uint32_t source : sources_of(sink)) offer(source, sink);
      }
    }
  }

  // Queues source -> sink if the source may still send and the sink would take
  // its stack now; each queued edge draws one fraction.
  void offer(std::uint32_t source, std::uint32_t sink) {
    const TileWork& from = tiles_[source];
    if (from.done) return;
    const std::optional<ResourceType> resource = offered_resource(*from.building);
    if (!resource) return;
    if (!can_accept(*tiles_[sink].building, *resource, pos_of(source), is_bridge(source))) return;
    const Edge edge{pos_of(source), pos_of(sink)};
    const std::int32_t priority =
        edge_priority(edge, from.out_degree, tiles_[sink].source_count, game_.last_moved);
    heap_.push({static_cast<double>(priority) + game_.rng.next_fraction(), source, sink});
  }

  bool is_bridge(std::uint32_t index) const {
    return std::holds_alternative<Bridge>(*tiles_[index].building);
  }

  // Takes the best edge first. A source that sends may refill from its own
  // upstream in the same round, so a full line advances head first.
  void transfer() {
    while (!heap_.empty()) {
      const EdgeCandidate edge = heap_.pop();
      TileWork& source = tiles_[edge.source];
      if (source.done) continue;
      Entity& feeder = *source.building;
      Entity& sink = *tiles_[edge.sink].building;
      const std::optional<ResourceType> resource = offered_resource(feeder);
      // Another source may have filled the sink since the edge was queued.
      if (!resource || !can_accept(sink, *resource, pos_of(edge.source), is_bridge(edge.source))) {
        continue;
      }
      const std::uint32_t stack_id = stack_id_to_send(game_, feeder);
      receive_resource(sink, stack_id, *resource);
      consume_feed(feeder);
      moves_.push_back({pos_of(edge.source), pos_of(edge.sink), stack_id});
      source.done = true;
      for (std::uint32_t upstream : sources_of(edge.source)) offer(upstream, edge.source);
    }
  }

  // Every core sits in the unit order, so walking it reaches each core once.
  void credit_cores() {
    for (std::uint32_t id : game_.unit_order()) {
      Core* core = std::get_if<Core>(game_.get_entity(id));
      if (core == nullptr) continue;
      TeamResources& team = game_.team_resources(core->common.team);
      for (ResourceType resource : core->pending) {
        if (resource == ResourceType::Titanium) {
          team.titanium += kStackValue;
          team.titanium_collected += kStackValue;
        } else if (resource == ResourceType::RefinedAxionite) {  // raw axionite never gets here
          team.axionite += kStackValue;
          team.axionite_collected += kStackValue;
        }
      }
      core->pending.clear();
    }
  }

  void record() {
    for (const ResourceMove& move : moves_) game_.last_moved[Edge{move.source, move.sink}] = game_.round;
    if (moves_.empty()) return;
    moves_.shrink_to_fit();  // the log keeps every round's list for the whole match
    game_.recorder.append(event::ResourceMoves{std::move(moves_)});
  }

  Game& game_;
  std::uint32_t width_;
  std::uint32_t height_;
  std::vector<TileWork> tiles_;         // row-major, one per tile
  std::vector<std::uint32_t> sources_;  // the per-sink lists, back to back
  EdgeHeap heap_;
  std::vector<ResourceMove> moves_;
};

}  // namespace

void distribute_resources(Game& game) { Distribution(game).run(); }

}  // namespace orlix
