// Turns a map drawn as text into a map file, with the encoder that the
// replay writer uses for the map it embeds.
//
//   encode_map_text <map.txt> <out.map>
//
// The text: one line per row of tiles, north first; lines starting with ';'
// are comments. Tiles: '.' empty ground, '#' wall, 't' titanium ore, 'x'
// axionite ore, 'A' or 'B' the centre of a core of that team (on empty
// ground). Cores are listed in reading order, which makes their ids.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game_map/values.h"
#include "replay/file_output.h"
#include "replay/map_encoding.h"
#include "wire/wire_writer.h"

namespace {

using orlix::Environment;
using orlix::MapCore;

bool tile_of(char c, Environment& tile) {
  switch (c) {
    case '.':
    case 'A':
    case 'B':
      tile = Environment::Empty;
      return true;
    case '#':
      tile = Environment::Wall;
      return true;
    case 't':
      tile = Environment::OreTitanium;
      return true;
    case 'x':
      tile = Environment::OreAxionite;
      return true;
    default:
      return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: encode_map_text <map.txt> <out.map>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::vector<Environment>> rows;
  std::vector<MapCore> cores;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == ';') continue;
    std::vector<Environment> row;
    for (char c : line) {
      Environment tile{};
      if (!tile_of(c, tile)) {
        std::cerr << argv[1] << ": unknown tile '" << c << "' in row " << rows.size() << "\n";
        return 1;
      }
      if (c == 'A' || c == 'B') {
        cores.push_back({static_cast<std::int32_t>(row.size()), static_cast<std::int32_t>(rows.size()),
                         c == 'A' ? orlix::Team::A : orlix::Team::B});
      }
      row.push_back(tile);
    }
    if (!rows.empty() && row.size() != rows.front().size()) {
      std::cerr << argv[1] << ": row " << rows.size() << " is not as wide as the first\n";
      return 1;
    }
    rows.push_back(std::move(row));
  }
  auto body = [&](auto& out) { orlix::encode_map(out, rows, cores); };
  std::string bytes(orlix::wire::WireSizer::size_of(body), '\0');
  orlix::wire::WireWriter writer(reinterpret_cast<std::uint8_t*>(bytes.data()));
  body(writer);
  const auto fail = [&](const orlix::FileError& error) {
    std::cerr << "cannot write " << argv[2] << ": " << error.text << "\n";
    return 1;
  };
  if (auto folders = orlix::create_parent_folders(argv[2]); !folders) return fail(folders.error());
  auto file = orlix::OutputFile::create(argv[2]);
  if (!file) return fail(file.error());
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (auto written = file->write({data, bytes.size()}); !written) return fail(written.error());
  if (auto closed = file->close(); !closed) return fail(closed.error());
  return 0;
}
