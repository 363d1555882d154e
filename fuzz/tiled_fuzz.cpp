// Tiled files from outside, read as an import of a level reads them: a map as TMX or as JSON, a tileset as TSX
// or as JSON. Nothing may crash; a file is either read with no error or refused with one; a map's layer holds a
// tile id for every cell of the map it was read for, or none when the map has another shape. The grid asked for
// is small (4 x 3 cells), so that the layer data codings (CSV, base64, zlib, gzip, tile elements) are reached.
//   Input: which reader (0-3), then the file's text. External tilesets are looked for in a folder that does
//   not exist.
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "exchange/tiled_map.h"

using namespace tolvane;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr int Columns = 4;
constexpr int Rows = 3;

void checkMap(const std::optional<TiledMap>& map, const QString& error) {
  require(map.has_value() == error.isEmpty());
  if (!map) return;
  bool shaped = map->width == Columns && map->height == Rows && !map->infinite;
  for (const TiledLayer& layer : map->tileLayers)
    require(layer.gids.size() == (shaped ? size_t(Columns * Rows) : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const QString folder = QStringLiteral("/nonexistent-tolvane-fuzz-folder");
  QString error;
  switch (data[0] % 4) {
    case 0: checkMap(readTmxMap(text, folder, Columns, Rows, error), error); break;
    case 1: checkMap(readJsonMap(text, folder, Columns, Rows, error), error); break;
    case 2: {
      TiledTileset tileset;
      require(readTsxTileset(text, tileset, error) == error.isEmpty());
      break;
    }
    default: {
      TiledTileset tileset;
      require(readJsonTileset(text, tileset, error) == error.isEmpty());
    }
  }
  return 0;
}
