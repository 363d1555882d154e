// A level's grid in Tiled's JSON map format (.tmj, or .json as older Tiled versions name it): the same map as
// the TMX writer's, with the layer data as arrays of gids.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "exchange/level_base.h"
#include "exchange/tiled_map.h"
#include "graphics/sheet_assembly.h"

namespace tolvane {

namespace {

// The value goes in as a double because QJsonValue has no unsigned 64-bit constructor. Whole
// numbers are exact up to 2^53.
QJsonObject intProperty(const char* name, uint64_t value) {
  return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                     {QStringLiteral("type"), QStringLiteral("int")},
                     {QStringLiteral("value"), double(value)}};
}

QJsonObject textProperty(const char* name, const std::string& value) {
  return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                     {QStringLiteral("type"), QStringLiteral("string")},
                     {QStringLiteral("value"), QString::fromStdString(value)}};
}

// `which` indexes the names and the sheet files and is also the GridLayer value, so those orders
// must agree. For 1 this gives firstgid 257 and the name "objects1". There is no "source" field,
// which is what makes readJsonMap take the tileset as embedded.
QJsonObject tileset(int which, const LevelMapFacts& facts) {
  return QJsonObject{{QStringLiteral("firstgid"), double(firstGidOf(GridLayer(which)))},
                     {QStringLiteral("name"), QLatin1String(LevelLayerNames[which])},
                     {QStringLiteral("tilewidth"), MapTileSide},
                     {QStringLiteral("tileheight"), MapTileSide},
                     {QStringLiteral("tilecount"), SheetCodes},
                     {QStringLiteral("columns"), SheetColumns},
                     {QStringLiteral("margin"), 0},
                     {QStringLiteral("spacing"), 0},
                     {QStringLiteral("image"), QString::fromStdString(facts.sheetFiles[which])},
                     {QStringLiteral("imagewidth"), SheetSide},
                     {QStringLiteral("imageheight"), SheetSide}};
}

// The codes are written in grid order, row by row. Width times height must equal the number of
// values, or the reader refuses the layer.
QJsonObject tileLayer(const LevelGrid& grid, int which) {
  QJsonArray gids;
  // The empty code is tested before the offset is added, since gid 0 is how Tiled marks an empty
  // cell. Code 0 is a real tile and stays distinct from it: in objects2 it becomes 513, and code 5
  // becomes 518.
  for (uint16_t code : grid.layers[which])
    gids.append(code == NoGridCode ? 0.0 : double(firstGidOf(GridLayer(which)) + code));
  return QJsonObject{{QStringLiteral("id"), which + 1},
                     {QStringLiteral("name"), QLatin1String(LevelLayerNames[which])},
                     {QStringLiteral("type"), QStringLiteral("tilelayer")},
                     {QStringLiteral("x"), 0},
                     {QStringLiteral("y"), 0},
                     {QStringLiteral("width"), GridColumns},
                     {QStringLiteral("height"), GridRows},
                     {QStringLiteral("opacity"), 1},
                     {QStringLiteral("visible"), true},
                     {QStringLiteral("data"), gids}};
}

}  // namespace

std::string levelTmj(const LevelGrid& grid, const LevelMapFacts& facts) {
  QJsonArray tilesets, layers;
  // Tilesets and layers are built by the same index, so each layer's gids fall in the range of the
  // tileset that shares its name. The ids come out as 1 to 3, which is why "nextlayerid" below is
  // one more than the number of names, 4.
  for (int which = 0; which < 3; ++which) {
    tilesets.append(tileset(which, facts));
    layers.append(tileLayer(grid, which));
  }
  // The "type" of "map" is what readJsonMap checks first, and "infinite" must be false for the
  // layers to be decoded on the way back. QJsonObject keeps its keys sorted, so the order here
  // does not show in the output.
  QJsonObject map{{QStringLiteral("type"), QStringLiteral("map")},
                  {QStringLiteral("version"), QStringLiteral("1.8")},
                  {QStringLiteral("orientation"), QStringLiteral("orthogonal")},
                  {QStringLiteral("renderorder"), QStringLiteral("right-down")},
                  {QStringLiteral("width"), GridColumns},
                  {QStringLiteral("height"), GridRows},
                  {QStringLiteral("tilewidth"), MapTileSide},
                  {QStringLiteral("tileheight"), MapTileSide},
                  {QStringLiteral("infinite"), false},
                  {QStringLiteral("nextlayerid"), int(LevelLayerNames.size() + 1)},
                  {QStringLiteral("nextobjectid"), 1},
                  {QStringLiteral("properties"), QJsonArray{intProperty(LevelProperty, uint64_t(facts.level)),
                                                            intProperty(ImageLengthProperty, facts.imageLength),
                                                            textProperty(LevelAtExportProperty, facts.levelAtExport)}},
                  {QStringLiteral("tilesets"), tilesets},
                  {QStringLiteral("layers"), layers}};
  // The compact form puts the document on one line in UTF-8. An indented one would give each gid
  // of the three layers its own line.
  return QJsonDocument(map).toJson(QJsonDocument::Compact).toStdString();
}

bool endsWithSuffix(const std::string& path, const std::string& suffix) {
  // Without this test the subtraction below would step before the start of a short path, as with
  // "a.j" against ".json".
  if (path.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), path.end() - std::ptrdiff_t(suffix.size()), [](char a, char b) {
    // tolower is undefined for negative values, and a char of a UTF-8 path can be negative, so
    // both sides go through unsigned char.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// Only the name is looked at, not the contents: "LEVEL.TMJ" and "a.json" give true, and any other
// ending gives false.
bool isJsonMapPath(const std::string& path) { return endsWithSuffix(path, ".tmj") || endsWithSuffix(path, ".json"); }

}  // namespace tolvane
