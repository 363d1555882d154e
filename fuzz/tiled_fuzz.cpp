// Tiled files from outside, read as an import of a level reads them: a map as TMX or as JSON, a tileset as TSX
// or as JSON. Nothing may crash; a file is either read with no error or refused with one; a map's layer holds a
// tile id for every cell of the map it was read for, or none when the map has another shape. The grid asked for
// is small (4 x 3 cells), so that the layer data codings (CSV, base64, zlib, gzip, tile elements) are reached.
//   Input: which reader (0-3), then the file's text. External tilesets are looked for in a folder of files
//   held in memory, which holds one tileset in each format (set.tsx and set.json); no other file exists.
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/tiled_map.h"
#include "support/memory_files.h"

using namespace tolvane;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr int Columns = 4;
constexpr int Rows = 3;

const std::string Folder = "/tiled-fuzz";

MemoryFiles& tilesetFiles() {
  static MemoryFiles files = [] {
    MemoryFiles made;
    auto put = [&](const char* name, std::string_view text) {
      made.put(Folder + "/" + name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    };
    put("set.tsx", "<tileset name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"256\" columns=\"16\"/>");
    put("set.json", "{\"name\": \"objects1\", \"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": 256, "
                    "\"columns\": 16}");
    return made;
  }();
  return files;
}

void checkMap(const std::optional<TiledMap>& map, const std::string& error) {
  require(map.has_value() == error.empty());
  if (!map) return;
  bool shaped = map->width == Columns && map->height == Rows && !map->infinite;
  for (const TiledLayer& layer : map->tileLayers)
    require(layer.gids.size() == (shaped ? size_t(Columns * Rows) : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  MemoryFiles& files = tilesetFiles();
  std::string error;
  switch (data[0] % 4) {
    case 0: checkMap(readTmxMap(files, text, Folder, Columns, Rows, error), error); break;
    case 1: checkMap(readJsonMap(files, text, Folder, Columns, Rows, error), error); break;
    case 2: {
      TiledTileset tileset;
      require(readTsxTileset(text, tileset, error) == error.empty());
      break;
    }
    default: {
      TiledTileset tileset;
      require(readJsonTileset(text, tileset, error) == error.empty());
    }
  }
  return 0;
}
