/*
 * Moves one level between an image and a Tiled map, in both directions. Export checks the output
 * paths, reads the level, writes three sheets and then the map, which also carries a record of the
 * cells as they were. Import takes two steps: planning reads image and map, checks the map's shape
 * and origin, turns tile ids into codes, merges them with the image's cells and works out the
 * rooms to rewrite, all without writing; committing saves those rooms. Most helpers hand trouble
 * back as a sentence for the user, an empty one meaning success, so a step stops at the first
 * sentence it gets.
 */
#include "exchange/level_exchange.h"

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "exchange/level_base.h"
#include "exchange/tiled_map.h"
#include "graphics/png_encoding.h"
#include "graphics/views.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/output_file.h"

namespace tolvane {

namespace {

// What went wrong with a room's write, as part of a sentence.
QString writeProblem(ImageStatus status) {
  // commitTiledImport answers the two journal statuses itself before it asks here, so the default
  // is left for other failures of the write.
  switch (status) {
    case ImageStatus::OpenFailed: return QStringLiteral("the image could not be opened for writing");
    case ImageStatus::NoDataSpace: return QStringLiteral("the room has no data space in the image");
    case ImageStatus::OutsideImage: return QStringLiteral("the room's data lies outside the image");
    case ImageStatus::Overlapping:
      return QStringLiteral("the room's data lies over another room's with different bytes");
    case ImageStatus::OverTables:
      return QStringLiteral("the room's data lies over the image's own tables");
    default: return QStringLiteral("the image could not be written (read-only file or disk full?)");
  }
}

// `digits` is a minimum, filled with zeros: 7 gives "0x07", and 0x1A2B with six digits gives
// "0x001A2B". Only the digits are put in upper case, since the prefix is joined on afterwards.
QString hex(uint64_t value, int digits = 2) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString layerName(GridLayer layer) { return QLatin1String(LevelLayerNames[int(layer)]); }

// A text of the map (or a path) inside a sentence.
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// "World Map", "Caves", "Level 1" to "Level 8", "Final", as the status bar names them.
QString levelText(uint8_t level) { return QString::fromLatin1(LevelNames[level % LevelCount]); }

// A grid index as the user finds it in Tiled (column, row) and in the editor (room and cell).
QString placeText(int index) { return fromUtf8(gridPlaceText(index)); }

// Goes through the grid index so that both overloads word a place alike: room 0x73, cell 0x45 is
// column 3 * 16 + 5 = 53 and row 7 * 11 + 4 = 81.
QString placeText(uint8_t room, uint8_t cell) { return placeText(gridIndex(room, cell)); }

// The image's level: its directory record, room tables and rooms.
struct LevelSource {
  // Each member is read with the help of the one before it: the record leads to the tables, the
  // tables to the rooms. `rooms` stays null until readLevel gets that far.
  LevelRecord record;
  LevelTables tables;
  std::unique_ptr<LevelRooms> rooms;
};

// Fills `source` step by step and returns false with `error` set at the first step that fails;
// `source` may then be half filled and must not be used. `level` indexes the directory as it is,
// so the caller has to pass one the directory holds.
bool readLevel(FileSystem& files, const std::string& imagePath, uint8_t level, LevelSource& source, QString& error) {
  QString image = QString::fromStdString(imagePath);
  // Asked first so that an image that cannot be opened is reported as such, and not as one whose
  // room tables lie outside it.
  if (!imageLength(files, imagePath)) {
    error = QStringLiteral("cannot open image '%1' for reading").arg(image);
    return false;
  }
  source.record = loadLevelDirectory(files, imagePath).levels[level];
  loadLevelTables(files, imagePath, source.record, source.tables);
  // Both kinds of pointers are needed to find a room's data, so one missing table is enough to
  // give up before any room is read.
  if (!source.tables.exitsAndTilePointersLoaded || !source.tables.objectPointersLoaded) {
    error = QStringLiteral("the room tables of %1 lie outside the image '%2'").arg(levelText(level), image);
    return false;
  }
  source.rooms = readLevelRooms(files, imagePath, source.tables, level);
  if (!source.rooms) error = QStringLiteral("cannot open image '%1' for reading").arg(image);
  return source.rooms != nullptr;
}

// Puts the bytes in the place of the file at path by the rule of every output (rom/output_file.h): never the
// image, its settings or an image an editor holds; a link followed only when the user made it.
bool saveBytes(FileSystem& files, const std::string& path, std::string_view bytes, const std::string& imagePath,
               QString& error) {
  // Only a view of the caller's bytes, which must stay alive until writeOutput returns. The
  // image's path goes along as the one input file that the output must not replace.
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::string failure = writeOutput(files, path, data, std::span<const std::string>(&imagePath, 1));
  error = fromUtf8(failure);
  return failure.empty();
}

// A sheet as an 8-bit RGB PNG, each 5-bit channel widened as the picture verbs do.
bool saveSheet(FileSystem& files, const std::string& path, const Sheet& pixels, const std::string& imagePath,
               QString& error) {
  // The encoder asks for the picture row by row; row y starts y * SheetSide pixels into the sheet,
  // which is stored without gaps between rows.
  auto png = encodeRgb555Png(SheetSide, SheetSide, [&](int y) { return pixels.data() + size_t(y) * SheetSide; });
  if (!png) {
    error = QStringLiteral("cannot write '%1': its PNG could not be made").arg(fromUtf8(path));
    return false;
  }
  return saveBytes(files, path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()), imagePath,
                   error);
}

// The checks of the map's shape and of where it came from.
QString shapeProblem(const TiledMap& map, uint8_t level, uint64_t imageLength, const QString& image) {
  // Shape comes before origin, and the first mismatch is the one reported. Later steps count on
  // these checks: readGridLayer walks GridCells cells in the level's own layout and would put
  // codes in the wrong rooms if the map had another width.
  if (map.orientation != "orthogonal")
    return QStringLiteral("the map's orientation is '%1', not orthogonal").arg(fromUtf8(map.orientation));
  if (map.infinite) return QStringLiteral("the map is infinite; a level is a fixed map of %1 x %2 cells")
                        .arg(GridColumns).arg(GridRows);
  if (map.width != GridColumns || map.height != GridRows)
    return QStringLiteral("the map is %1 x %2 cells; a level is %3 x %4")
        .arg(map.width).arg(map.height).arg(GridColumns).arg(GridRows);
  if (map.tileWidth != MapTileSide || map.tileHeight != MapTileSide)
    return QStringLiteral("the map's tiles are %1 x %2 pixels, not %3 x %3")
        .arg(map.tileWidth).arg(map.tileHeight).arg(MapTileSide);
  QString mapLevel = fromUtf8(mapProperty(map, LevelProperty));
  if (mapLevel.isEmpty())
    return QStringLiteral("the map does not say which level it holds (no map property '%1'); export the level "
                          "again").arg(QLatin1String(LevelProperty));
  // Compared as text, so the property must be the plain decimal number: "01" is not level 1. The
  // number is parsed below just to word the refusal. A value from LevelCount up is quoted as it
  // stands, because levelText wraps round and would name the wrong level.
  if (mapLevel != QString::number(level)) {
    bool number = false;
    unsigned held = mapLevel.toUInt(&number);
    QString named = number && held < LevelCount ? levelText(uint8_t(held)) : QStringLiteral("level '%1'").arg(mapLevel);
    return QStringLiteral("the map holds %1, not %2").arg(named, levelText(level));
  }
  QString mapLength = fromUtf8(mapProperty(map, ImageLengthProperty));
  if (mapLength.isEmpty())
    return QStringLiteral("the map does not say which image it was made from (no map property '%1'); export the "
                          "level again").arg(QLatin1String(ImageLengthProperty));
  // The length stands in for the image's identity: it catches a different or resized image, while
  // an image edited in place keeps its length and passes, leaving its edits to the merge.
  if (mapLength != QString::number(imageLength))
    return QStringLiteral("the map was made from an image of %1 bytes, but '%2' is %3 bytes: another image, or "
                          "this one changed size since the export")
        .arg(mapLength, image)
        .arg(imageLength);
  return {};
}

// The map's tileset of each grid layer, found by name and checked to be a sheet of 16 x 16 codes.
QString findTilesets(const TiledMap& map, std::array<const TiledTileset*, 3>& found) {
  // Tiled numbers a map's tiles from 1 (0 is an empty cell): a tileset starting lower would shift every code.
  for (const TiledTileset& tileset : map.tilesets)
    if (tileset.firstGid < 1)
      return QStringLiteral("tileset '%1' has firstgid %2: a tileset's first tile id is 1 or more (0 is an empty "
                            "cell)").arg(fromUtf8(tileset.name)).arg(tileset.firstGid);
  // Fills `found` in the order of GridLayer, whatever order the map lists its tilesets in. The
  // pointers lead into map.tilesets, so they hold only while the map lives and that vector is left
  // alone.
  for (int which = 0; which < 3; ++which) {
    QString name = layerName(GridLayer(which));
    found[which] = nullptr;
    for (const TiledTileset& tileset : map.tilesets) {
      if (tileset.name != LevelLayerNames[which]) continue;
      // Two tilesets of one name would leave it open which of them a layer's ids count from, so
      // neither is picked.
      if (found[which]) return QStringLiteral("the map has two tilesets named '%1'").arg(name);
      found[which] = &tileset;
    }
    const TiledTileset* tileset = found[which];
    if (!tileset) return QStringLiteral("the map has no tileset named '%1'").arg(name);
    // With 256 tiles in 16 columns a tile's id within its tileset is the code itself: column 3 of
    // row 2 is 2 * 16 + 3 = 0x23. Any other cut of the sheet would give the pictures other codes.
    if (tileset->tileWidth != MapTileSide || tileset->tileHeight != MapTileSide || tileset->tileCount != SheetCodes ||
        tileset->columns != SheetColumns)
      return QStringLiteral("tileset '%1' is not %2 tiles of %3 x %3 pixels in %4 columns")
          .arg(name).arg(SheetCodes).arg(MapTileSide).arg(SheetColumns);
  }
  return {};
}

// The tileset that holds a gid: the one with the highest first gid not above it.
const TiledTileset* tilesetOf(const TiledMap& map, uint32_t gid) {
  // With first gids 1, 257 and 513, gid 300 falls to the second tileset. The upper end is not
  // looked at here: gid 769 still yields the third, and the caller must compare the tile count.
  // Null when every tileset starts above the gid.
  const TiledTileset* owner = nullptr;
  for (const TiledTileset& tileset : map.tilesets)
    if (tileset.firstGid <= gid && (!owner || tileset.firstGid > owner->firstGid)) owner = &tileset;
  return owner;
}

// The codes of one layer of the map, each checked to come unflipped from the layer's own tileset.
QString readGridLayer(const TiledMap& map, const TiledLayer& layer, GridLayer which, const TiledTileset& own,
                      LevelGrid& grid) {
  // Needs layer.gids to hold GridCells entries in the order of grid indexes. On a refusal the
  // cells up to the faulty one are already set, so the grid is of use only when the answer is
  // empty.
  auto& codes = grid.layer(which);
  for (int index = 0; index < GridCells; ++index) {
    uint32_t gid = layer.gids[size_t(index)];
    // Set before the gid is looked at, so an empty cell (gid 0) ends up as "no code" even if the
    // grid held something there.
    codes[index] = NoGridCode;
    if (gid == 0) continue;
    QString where = QStringLiteral("layer '%1', %2").arg(fromUtf8(layer.name), placeText(index));
    // Tiled keeps the flips in the highest bits of the gid. They have to be tested before the
    // tileset lookup, or a flipped tile would look like a huge id and be reported as belonging to
    // no tileset.
    if (gid & GidFlipBits) return QStringLiteral("%1: the tile is flipped or rotated").arg(where);
    const TiledTileset* owner = tilesetOf(map, gid);
    // The subtraction cannot wrap, since the owner starts at or below the gid. A negative tile
    // count is raised to 0 first; cast to unsigned as it is, it would become huge and let every id
    // through. With a tileset of 256 tiles from 513, gid 769 gives 256 and is refused.
    if (!owner || gid - owner->firstGid >= uint32_t(std::max(owner->tileCount, 0)))
      return QStringLiteral("%1: tile id %2 belongs to no tileset").arg(where).arg(gid);
    // Comparing addresses is enough because `own` is itself an element of map.tilesets, the vector
    // that tilesetOf searches.
    if (owner != &own)
      return QStringLiteral("%1: the tile comes from tileset '%2', not '%3'")
          .arg(where, fromUtf8(owner->name), fromUtf8(own.name));
    // The owner is now known to be this layer's tileset of 256 tiles, so the code lies in 0..255:
    // in a tileset starting at 257, gid 317 is code 0x3C.
    uint32_t code = gid - own.firstGid;
    // Code FF is an ordinary tile in the tiles layer, so only the two object layers refuse it.
    if (which != GridLayer::Tiles && code == 0xFF)
      return QStringLiteral("%1: object code FF means no object; erase the cell instead").arg(where);
    codes[index] = uint16_t(code);
  }
  return {};
}

// Settles the three tilesets first, as each layer's ids are counted from its own one. Layers are
// matched by name, so their order in the map does not matter and tile layers with other names are
// ignored. A refusal leaves the grid partly filled.
QString gridFromMap(const TiledMap& map, LevelGrid& grid) {
  std::array<const TiledTileset*, 3> tilesets;
  QString problem = findTilesets(map, tilesets);
  if (!problem.isEmpty()) return problem;
  for (int which = 0; which < 3; ++which) {
    QString name = layerName(GridLayer(which));
    const TiledLayer* found = nullptr;
    for (const TiledLayer& layer : map.tileLayers) {
      if (layer.name != LevelLayerNames[which]) continue;
      if (found) return QStringLiteral("the map has two tile layers named '%1'").arg(name);
      found = &layer;
    }
    if (!found) return QStringLiteral("the map has no tile layer named '%1'").arg(name);
    problem = readGridLayer(map, *found, GridLayer(which), *tilesets[which], grid);
    if (!problem.isEmpty()) return problem;
  }
  return {};
}

// Turns the first problem planGridImport met into a sentence. Which fields of the problem matter
// depends on its kind: the second room, its cell and the file offset are used for shared data
// alone.
QString gridProblemText(const GridProblem& problem) {
  switch (problem.kind) {
    case GridProblemKind::ContentInEmptyRoom:
      return QStringLiteral("room %1 has no data in the image, but layer '%2' holds a tile at %3")
          .arg(hex(problem.room), layerName(problem.layer), placeText(problem.room, problem.cell));
    case GridProblemKind::MissingTile:
      return QStringLiteral("layer 'tiles' has no tile at %1; every cell of a room with data needs one")
          .arg(placeText(problem.room, problem.cell));
    case GridProblemKind::NoDataSpace:
      return QStringLiteral("room %1 has no %2 data in the image, so its changed cells cannot be written")
          .arg(hex(problem.room), problem.layer == GridLayer::Tiles ? "tile" : "object");
    case GridProblemKind::OutsideImage:
      return QStringLiteral("the data of room %1 lies outside the image, so its changed cells cannot be written")
          .arg(hex(problem.room));
    case GridProblemKind::SharedSpaceDiffers:
      // A room can clash with itself when its tile and object data share bytes; naming the same
      // room twice as two rooms would mislead, so this case has its own sentence.
      if (problem.room == problem.otherRoom)
        return QStringLiteral("the tile and object data of room %1 overlap in the image (at file offset %2), but "
                              "the map gives them different values")
            .arg(hex(problem.room), hex(problem.offset, 6));
      return QStringLiteral("rooms %1 and %2 share their data in the image (at file offset %3), but the map gives "
                            "them different cells (room %1 cell %4, room %2 cell %5)")
          .arg(hex(problem.room), hex(problem.otherRoom), hex(problem.offset, 6), hex(problem.cell),
               hex(problem.otherCell));
  }
  return {};
}

// The map's path without its ".tmx", ".tmj" or ".json" (in any case), which the sheets' names begin with.
std::string withoutMapSuffix(const std::string& mapPath) {
  // "maps/world.tmx" becomes "maps/world", and its tile sheet "maps/world-tiles.png". A path with
  // none of these endings is kept whole.
  for (std::string suffix : {".tmx", ".tmj", ".json"})
    if (endsWithSuffix(mapPath, suffix)) return mapPath.substr(0, mapPath.size() - suffix.size());
  return mapPath;
}

// The order matters: paths are checked, the old base is removed, the level is read, then come the
// sheets and last the map. An early return leaves `error` set and `written` empty, even if some
// sheets have already reached the disk.
TiledExport exportLevel(FileSystem& files, const std::string& imagePath, uint8_t level, const std::string& mapPath,
                        SheetSources sheets, QString& error) {
  TiledExport result;
  std::string base = withoutMapSuffix(mapPath);
  LevelMapFacts facts{level, 0, {}, {}};
  std::array<std::string, 3> sheetPaths;
  for (int which = 0; which < 3; ++which) {
    sheetPaths[which] = base + "-" + LevelLayerNames[which] + ".png";
    // The map names its sheets without a folder, so map and sheets can be moved together.
    facts.sheetFiles[which] = fileNameOf(sheetPaths[which]);
  }
  for (const std::string& path : {sheetPaths[0], sheetPaths[1], sheetPaths[2], mapPath}) {
    // Every output is looked at before the first is written, so that a refused one leaves none half made.
    std::string refusal = checkOutput(files, path, std::span<const std::string>(&imagePath, 1)).refusal;
    if (!refusal.empty()) {
      error = fromUtf8(refusal);
      return result;
    }
  }
  // The base an earlier import left beside a map of this name is no base of the new export, whose record may
  // even be the same text (the image as it was then); it goes before the map is replaced.
  if (!files.remove(mapBasePath(mapPath))) {
    error = QStringLiteral("cannot remove '%1', the base of the last import of the map: %2")
                .arg(fromUtf8(mapBasePath(mapPath)), QString::fromLocal8Bit(std::strerror(errno)));
    return result;
  }
  LevelSource source;
  if (!readLevel(files, imagePath, level, source, error)) return result;
  facts.imageLength = source.rooms->imageLength;
  // Counts rooms that have data but could not be read to the end. They do not stop the export; the
  // count lets the caller tell the user.
  for (int room = 0; room < 256; ++room)
    if (source.rooms->hasData[room] && !source.rooms->readWhole[room]) ++result.damagedRooms;

  auto sheet = std::make_unique<Sheet>();
  // Must follow the order of GridLayer and SheetKind, since one index picks the source, the kind
  // of sheet and the path.
  const bool fromImage[] = {sheets.tilesFromImage, sheets.objects1FromImage, sheets.objects2FromImage};
  for (int which = 0; which < 3; ++which) {
    makeSheet(SheetKind(which), fromImage[which], files, imagePath, source.record, level, *sheet);
    if (!saveSheet(files, sheetPaths[which], *sheet, imagePath, error)) return result;
  }
  std::unique_ptr<LevelGrid> grid = gridFromRooms(*source.rooms);
  // Has to be set before the map's text is made below. Record and layers come from the same grid,
  // so a map nobody has edited differs from its record in no cell.
  facts.levelAtExport = levelAtExportText(*grid);
  // The map last, so that a map on disk always has its sheets beside it.
  std::string text = isJsonMapPath(mapPath) ? levelTmj(*grid, facts) : levelTmx(*grid, facts);
  if (!saveBytes(files, mapPath, text, imagePath, error)) return result;
  result.written = {mapPath, sheetPaths[0], sheetPaths[1], sheetPaths[2]};
  return result;
}

// Gathers what commitTiledImport and renewMapBase need later. Conflicts and warning reach the plan
// even when the merge refuses, so the caller can list them beside the error. A non-empty answer
// means the plan must not be committed, however much of it is filled.
QString planImport(FileSystem& files, const std::string& imagePath, uint8_t level, const std::string& mapPath,
                   TiledImportPlan& plan, ConflictChoice choice) {
  LevelSource source;
  QString error;
  if (!readLevel(files, imagePath, level, source, error)) return error;
  std::string unread;
  auto map = readTiledMap(files, mapPath, GridColumns, GridRows, unread);
  if (!map) return fromUtf8(unread);
  error = shapeProblem(*map, level, source.rooms->imageLength, fromUtf8(imagePath));
  if (!error.isEmpty()) return error;
  auto grid = std::make_unique<LevelGrid>();
  error = gridFromMap(*map, *grid);
  if (!error.isEmpty()) return error;
  auto recorded = map->properties.find(LevelAtExportProperty);
  auto renewal = std::make_shared<MapBaseRenewal>();
  // Stays without a value when the map has no such property, which differs from an empty text: the
  // merge then takes the map as it is, with a warning, instead of finding a damaged record.
  if (recorded != map->properties.end()) renewal->exportRecord = recorded->second;
  // Gives the base left by the last import if it belongs to this very record, else the map's own
  // record.
  std::optional<std::string> record = importBase(files, mapPath, renewal->exportRecord);
  renewal->before = gridFromRooms(*source.rooms);
  // Copied before the merge, which rewrites *grid in place. The renewal needs the map's cells as
  // the user left them, not the merged ones.
  renewal->map = std::make_unique<LevelGrid>(*grid);
  LevelMerge merge = mergeOverLevelAtExport(record, *renewal->before, *grid, choice);
  plan.conflicts = std::move(merge.conflicts);
  plan.warning = std::move(merge.warning);
  if (!merge.refusal.empty()) return fromUtf8(merge.refusal);
  // Without a record the image's present cells serve as the base; with one they are overwritten by
  // what the record holds.
  renewal->base = std::make_unique<LevelGrid>(*renewal->before);
  if (record) readLevelAtExport(*record, *renewal->base, unread);  // read whole by the merge already
  // These cells stay as the image has them although the map differs. renewMapBase must know them,
  // or the next import would raise the same conflicts again.
  if (choice == ConflictChoice::KeepImage) renewal->keptForImage = plan.conflicts;
  renewal->imagePath = imagePath;
  renewal->mapPath = mapPath;
  renewal->level = level;
  plan.renewal = std::move(renewal);
  plan.tables = source.tables;
  // Compares the merged grid with the rooms as read, so it has to run before source.rooms is moved
  // into the plan below. A problem found here leaves the renewal and the planned writes in place;
  // the error alone tells that they may not be used.
  plan.grid = planGridImport(source.tables, *source.rooms, *grid);
  if (plan.grid.problem) error = gridProblemText(*plan.grid.problem);
  plan.current = std::move(source.rooms);
  return error;
}

}  // namespace

TiledExport exportLevelToTiled(FileSystem& files, const std::string& imagePath, uint8_t level,
                               const std::string& mapPath, SheetSources sheets) {
  QString error;
  TiledExport result = exportLevel(files, imagePath, level, mapPath, sheets, error);
  result.error = error.toStdString();
  return result;
}

// In the order of the planned writes, which is also the order commitTiledImport saves them in.
std::vector<uint8_t> TiledImportPlan::rooms() const {
  std::vector<uint8_t> numbers;
  for (const RoomWrite& write : grid.writes) numbers.push_back(write.room);
  return numbers;
}

TiledImportPlan planTiledImport(FileSystem& files, const std::string& imagePath, uint8_t level,
                                const std::string& mapPath, ConflictChoice choice) {
  TiledImportPlan plan;
  plan.error = planImport(files, imagePath, level, mapPath, plan, choice).toStdString();
  return plan;
}

// Does not look at plan.error: the caller must pass only a plan whose error is empty, and `image`
// must be the image it was planned from, since the plan's tables say where the rooms lie.
std::string commitTiledImport(ImageFile& image, const TiledImportPlan& plan) {
  // One journaled write of every room: the image takes the whole change or keeps the level as it was.
  std::vector<RoomSave> saves;
  // Each save points at the cells inside the plan and copies none, so the plan must stay unchanged
  // until saveRooms returns.
  for (const RoomWrite& write : plan.grid.writes) saves.push_back({write.room, &write.cells});
  size_t refused = 0;
  ImageStatus status = saveRooms(image, plan.tables, saves, &refused);
  if (status == ImageStatus::Done) return {};
  // The journal comes before every room's write: no room is to blame.
  if (status == ImageStatus::JournalFailed)
    return "the image was not changed: no rollback journal could be written beside it (read-only folder or disk "
           "full?)";
  if (status == ImageStatus::JournalPending)
    return "the image was not changed: the journal of an unfinished earlier change still lies beside it";
  // `refused` is a position in `saves`, which runs parallel to plan.grid.writes, so it leads back
  // to the room's number. The bound keeps an index past the end from being used.
  uint8_t room = refused < plan.grid.writes.size() ? plan.grid.writes[refused].room : uint8_t(0);
  return QStringLiteral("room %1 could not be written: %2; the image was left as it was")
      .arg(hex(room), writeProblem(status))
      .toStdString();
}

std::string exportSummary(const TiledExport& result) {
  std::string files;
  // The separator is chosen before the name is added, so the first name gets none.
  for (const std::string& file : result.written) files += (files.empty() ? "" : ", ") + file;
  return "wrote " + files;
}

// An empty list gives the same sentence for a dry run and a real one, as neither writes anything.
// Rooms 0x07 and 0x17 of level 0 give "wrote 2 rooms of World Map: 0x07, 0x17"; a single room
// drops the "s".
std::string importSummary(uint8_t level, const std::vector<uint8_t>& rooms, bool dryRun) {
  if (rooms.empty())
    return QStringLiteral("no room of %1 differs from the map; nothing written").arg(levelText(level)).toStdString();
  QStringList numbers;
  for (uint8_t room : rooms) numbers << hex(room);
  QString list = QStringLiteral("%1 room%2 of %3: %4")
                     .arg(rooms.size())
                     .arg(rooms.size() == 1 ? "" : "s")
                     .arg(levelText(level))
                     .arg(numbers.join(QStringLiteral(", ")));
  return (dryRun ? QStringLiteral("would write %1 (dry run: nothing written)").arg(list)
                 : QStringLiteral("wrote %1").arg(list))
      .toStdString();
}

}  // namespace tolvane
