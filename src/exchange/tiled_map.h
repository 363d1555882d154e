#pragma once
// A map as the Tiled map editor saves it, reduced to what a level exchange reads: the map's shape and
// properties, its tilesets and its tile layers with their global tile ids (gids); how a level is laid out as
// such a map, and the coding of layer data. Texts are UTF-8, paths the system's bytes; the files are reached
// through the FileSystem handed in.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/level_grid.h"
#include "rom/file_system.h"

namespace tolvane {

// The top four bits of a gid flip or rotate the tile; the rest is the id.
inline constexpr uint32_t GidFlipBits = 0xF0000000u;

struct TiledTileset {
  uint32_t firstGid = 0;
  std::string name;
  int tileWidth = 0;
  int tileHeight = 0;
  int tileCount = 0;
  int columns = 0;
};

struct TiledLayer {
  std::string name;
  std::vector<uint32_t> gids;  // width x height of the map, row by row
};

struct TiledMap {
  std::string orientation;
  int width = 0;
  int height = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  bool infinite = false;
  std::map<std::string, std::string> properties;  // custom map properties, values as text; the last of a name wins
  std::vector<TiledTileset> tilesets;
  std::vector<TiledLayer> tileLayers;  // in the order of the file; layers inside groups included
};

// The whole text of a map or tileset file, or of a file beside a map. Only a regular file is read: a device
// (/dev/zero) would be read without end, and opening a named pipe waits for a writer for good, so the name is
// looked at before it is opened (and the open file again, should another have been put there meanwhile); a file
// past 64 MiB is refused. Nothing, with `error` naming the file and why, when it cannot be read.
std::optional<std::string> readTiledFile(FileSystem& files, const std::string& path, std::string& error);

// Reads a map saved as TMX (XML) or as JSON, whichever the file holds, with external tilesets (.tsx or JSON)
// looked up beside it. Layer data is decoded only when the map is `columns` x `rows` cells, and then every layer
// holds a gid for each cell (a layer without data is refused); a map of another shape, or an infinite one, is
// read without its layers. On failure gives nothing and sets `error` to one line naming the problem.
std::optional<TiledMap> readTiledMap(FileSystem& files, const std::string& path, int columns, int rows,
                                     std::string& error);
// A property of the map, or "" when it has none of that name.
std::string mapProperty(const TiledMap& map, const std::string& name);

// The two file formats, each reading the file's whole text.
std::optional<TiledMap> readTmxMap(FileSystem& files, std::string_view text, const std::string& folder, int columns,
                                   int rows, std::string& error);
std::optional<TiledMap> readJsonMap(FileSystem& files, std::string_view text, const std::string& folder, int columns,
                                    int rows, std::string& error);

// The text of a tileset file in each format, into `tileset` (its firstGid is left as it is).
bool readTsxTileset(std::string_view text, TiledTileset& tileset, std::string& error);
bool readJsonTileset(std::string_view text, TiledTileset& tileset, std::string& error);

// An external tileset file (TSX or JSON) named by a map in `folder`, into `tileset` (its firstGid is the map's).
bool readExternalTileset(FileSystem& files, const std::string& folder, const std::string& source,
                         TiledTileset& tileset, std::string& error);


// How a level looks as a Tiled map: the names of its layers and tilesets, the map properties that say where it
// came from, and the writer of the TMX file.

inline constexpr int MapTileSide = 16;
inline constexpr int SheetColumns = 16;
inline constexpr int SheetCodes = 256;

// Layer and tileset of each grid layer share one name, in the order of GridLayer.
inline constexpr std::array<const char*, 3> LevelLayerNames = {"tiles", "objects1", "objects2"};
// The first gid of each tileset: tiles 1..256, objects1 257..512, objects2 513..768.
inline constexpr uint32_t firstGidOf(GridLayer layer) { return 1 + uint32_t(layer) * SheetCodes; }

inline constexpr const char* LevelProperty = "level";
inline constexpr const char* ImageLengthProperty = "imageLength";

// What the map says about its origin, and the file names of its three sheets (beside the map).
struct LevelMapFacts {
  int level = 0;
  uint64_t imageLength = 0;
  std::array<std::string, 3> sheetFiles;
  std::string levelAtExport;  // what the level held, as the property's text (level_base.h)
};

// The TMX text of a level's grid: orthogonal, 16 x 16-pixel tiles, three embedded tilesets, CSV layer data.
std::string levelTmx(const LevelGrid& grid, const LevelMapFacts& facts);
// The same map in Tiled's JSON format, its layer data as arrays of gids.
std::string levelTmj(const LevelGrid& grid, const LevelMapFacts& facts);
// Whether a map path names Tiled's JSON format (it ends in .tmj or .json, in any case) rather than TMX.
bool isJsonMapPath(const std::string& path);
// Whether a path ends in the suffix, in any case (".TMX" as ".tmx").
bool endsWithSuffix(const std::string& path, const std::string& suffix);


// A tile layer's data as Tiled writes it: comma-separated gids, or base64 of little-endian 32-bit gids,
// uncompressed or compressed with zlib or gzip.

// Each decoder delivers exactly `cells` gids, or false with `error` saying what is wrong with the data.
bool decodeCsvGids(std::string_view text, int cells, std::vector<uint32_t>& gids, std::string& error);
// `compression` is "" (none), "zlib" or "gzip".
bool decodeBase64Gids(std::string_view text, std::string_view compression, int cells, std::vector<uint32_t>& gids,
                      std::string& error);


// What both map readers (TMX and JSON) keep while they read, and the checks they share.

struct MapReading {
  FileSystem& files;   // where external tilesets are read from
  std::string folder;  // where they are looked up
  int columns = 0;
  int rows = 0;
  std::string& error;
  TiledMap map;
  bool decodeLayers = false;

  // Once the map's shape is read: layer data is decoded only for a finite map of the expected size.
  void shapeRead() { decodeLayers = !map.infinite && map.width == columns && map.height == rows; }

  // False, with the error set, when a layer is not of the map's size.
  bool layerFits(const std::string& name, int width, int height) {
    if (width == map.width && height == map.height) return true;
    error = "layer '" + name + "' is " + std::to_string(width) + " x " + std::to_string(height) +
            " cells, not the map's " + std::to_string(map.width) + " x " + std::to_string(map.height);
    return false;
  }
};

}  // namespace tolvane
