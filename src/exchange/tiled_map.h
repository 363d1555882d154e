#pragma once
// A map as the Tiled map editor saves it, reduced to what a level exchange reads: the map's shape and
// properties, its tilesets and its tile layers with their global tile ids (gids).
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane {

// The top four bits of a gid flip or rotate the tile; the rest is the id.
inline constexpr uint32_t GidFlipBits = 0xF0000000u;

struct TiledTileset {
  uint32_t firstGid = 0;
  QString name;
  int tileWidth = 0;
  int tileHeight = 0;
  int tileCount = 0;
  int columns = 0;
};

struct TiledLayer {
  QString name;
  std::vector<uint32_t> gids;  // width x height of the map, row by row
};

struct TiledMap {
  QString orientation;
  int width = 0;
  int height = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  bool infinite = false;
  QHash<QString, QString> properties;  // custom map properties, values as text
  std::vector<TiledTileset> tilesets;
  std::vector<TiledLayer> tileLayers;  // in the order of the file; layers inside groups included
};

// Reads a map saved as TMX (XML) or as JSON, whichever the file holds, with external tilesets (.tsx or JSON)
// looked up beside it. Layer data is decoded only when the map is `columns` x `rows` cells: a map of another
// shape, or an infinite one, is read without its layers. On failure gives nothing and sets `error` to one line
// naming the problem.
std::optional<TiledMap> readTiledMap(const QString& path, int columns, int rows, QString& error);

// The two file formats, each reading the file's whole text.
std::optional<TiledMap> readTmxMap(const QByteArray& text, const QString& folder, int columns, int rows,
                                   QString& error);
std::optional<TiledMap> readJsonMap(const QByteArray& text, const QString& folder, int columns, int rows,
                                    QString& error);

// The text of a tileset file in each format, into `tileset` (its firstGid is left as it is).
bool readTsxTileset(const QByteArray& text, TiledTileset& tileset, QString& error);
bool readJsonTileset(const QByteArray& text, TiledTileset& tileset, QString& error);

// An external tileset file (TSX or JSON) named by a map in `folder`, into `tileset` (its firstGid is the map's).
bool readExternalTileset(const QString& folder, const QString& source, TiledTileset& tileset, QString& error);

}  // namespace tolvane
