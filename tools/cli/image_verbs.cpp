// The picture verbs: a level's sheets, one room, a whole level and the room map, as PNG files.
#include <QCommandLineParser>

#include <array>
#include <memory>
#include <vector>

#include "graphics/builtin_pictures.h"
#include "cli_options.h"
#include "graphics/level_grid.h"
#include "graphics/views.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "verbs.h"

namespace tolvane {

namespace {

constexpr int RoomColumns = 16, RoomRows = 16;
constexpr int LevelWidth = RoomColumns * RoomViewWidth, LevelHeight = RoomRows * RoomViewHeight;

const char* const SheetUsage = "sheet IMAGE LEVEL tiles|objects1|objects2 OUT.png [--builtin]";
const char* const RoomImageUsage = "room-image IMAGE LEVEL ROOM OUT.png [--layers none|1|2|both]";
const char* const LevelImageUsage = "level-image IMAGE LEVEL OUT.png [--layers none|1|2|both]";
const char* const MapImageUsage = "map-image IMAGE LEVEL OUT.png [--current ROOM]";

// What every picture verb starts from: the image, the level and its directory record.
struct LevelSource {
  std::string image;
  uint8_t level = 0;
  LevelRecord record;
};

std::optional<LevelSource> levelSource(const QString& path, const QString& levelText) {
  auto image = openableImage(path);
  if (!image) return std::nullopt;
  auto level = parseCliNumber(levelText, 0, LevelCount - 1, "LEVEL");
  if (!level) return std::nullopt;
  return LevelSource{*image, uint8_t(*level), loadLevelDirectory(*image).levels[*level]};
}

// What the room and level pictures start from: the verb's positional arguments, the layers shown, the level
// and its room tables.
struct RoomPictureSource {
  QStringList positional;
  Layers layers;
  LevelSource level;
  LevelTables tables;
};

std::optional<RoomPictureSource> roomPictureSource(const char* verb, const QStringList& arguments, int count,
                                                   const char* usage) {
  QCommandLineParser parser;
  parser.addOption(QCommandLineOption(QStringLiteral("layers"), QStringLiteral("object layers shown"),
                                      QStringLiteral("LAYERS"), QStringLiteral("both")));
  auto positional = parseVerb(parser, verb, arguments, count, usage);
  if (!positional) return std::nullopt;
  auto layers = parseLayers(parser.value(QStringLiteral("layers")));
  auto source = layers ? levelSource((*positional)[0], (*positional)[1]) : std::nullopt;
  auto tables = source ? levelTables(source->image, source->record, source->level) : std::nullopt;
  if (!tables) return std::nullopt;
  return RoomPictureSource{*positional, *layers, *source, *tables};
}

// The three sheets of the level, all built from the image.
void buildSheets(Views& views, const LevelSource& source) {
  rebuildSheets(views, source.image, source.record, source.level, SheetSources{true, true, true});
}

}  // namespace

int sheetVerb(const QStringList& arguments) {
  QCommandLineParser parser;
  QCommandLineOption builtin(QStringLiteral("builtin"), QStringLiteral("the built-in picture instead of the image"));
  parser.addOption(builtin);
  auto positional = parseVerb(parser, "sheet", arguments, 4, SheetUsage);
  if (!positional) return 2;
  auto source = levelSource((*positional)[0], (*positional)[1]);
  if (!source) return 2;
  const QString& kindText = (*positional)[2];
  SheetKind kind;
  if (kindText == QLatin1String("tiles"))
    kind = SheetKind::Tiles;
  else if (kindText == QLatin1String("objects1"))
    kind = SheetKind::Objects1;
  else if (kindText == QLatin1String("objects2"))
    kind = SheetKind::Objects2;
  else {
    cliError(QStringLiteral("the sheet must be tiles, objects1 or objects2, not '%1'").arg(kindText));
    return 2;
  }
  auto sheet = std::make_unique<Sheet>();
  makeSheet(kind, !parser.isSet(builtin), source->image, source->record, source->level, *sheet);
  return writeRgb555Png((*positional)[3], *sheet, SheetSide, SheetSide) ? 0 : 2;
}

int roomImageVerb(const QStringList& arguments) {
  auto picture = roomPictureSource("room-image", arguments, 4, RoomImageUsage);
  auto room = picture ? parseCliNumber(picture->positional[2], 0, 255, "ROOM") : std::nullopt;
  if (!room) return 2;
  const LevelSource& source = picture->level;
  auto data = roomCells(source.image, picture->tables, uint8_t(*room), uint8_t(source.level));
  if (!data) return 2;
  auto views = std::make_unique<Views>();
  buildSheets(*views, source);
  drawRoomView(*views, *data, picture->layers.objects1, picture->layers.objects2);
  return writeRgb555Png(picture->positional[3], views->roomView, RoomViewWidth, RoomViewHeight) ? 0 : 2;
}

int levelImageVerb(const QStringList& arguments) {
  auto picture = roomPictureSource("level-image", arguments, 3, LevelImageUsage);
  if (!picture) return 2;
  const LevelSource& source = picture->level;
  auto views = std::make_unique<Views>();
  buildSheets(*views, source);
  std::vector<uint16_t> level(size_t(LevelWidth) * LevelHeight, 0);
  int damaged = 0;
  RoomData data;
  for (int room = 0; room < 256; ++room) {
    if (isEmptyRoom(picture->tables, source.level, uint8_t(room))) continue;  // stays black
    if (!readRoomAsFarAsHeld(source.image, picture->tables, uint8_t(room), data)) ++damaged;
    drawRoomView(*views, data, picture->layers.objects1, picture->layers.objects2);
    uint16_t* corner = &level[size_t(room >> 4) * RoomViewHeight * LevelWidth + (room & 15) * RoomViewWidth];
    for (int y = 0; y < RoomViewHeight; ++y)
      std::copy_n(&views->roomView[y * RoomViewWidth], RoomViewWidth, corner + size_t(y) * LevelWidth);
  }
  if (damaged) warnDamagedRooms(damaged, source.level);
  return writeRgb555Png(picture->positional[2], level, LevelWidth, LevelHeight) ? 0 : 2;
}

int mapImageVerb(const QStringList& arguments) {
  QCommandLineParser parser;
  QCommandLineOption current(QStringLiteral("current"), QStringLiteral("the room shown inverted"),
                             QStringLiteral("ROOM"));
  parser.addOption(current);
  auto positional = parseVerb(parser, "map-image", arguments, 3, MapImageUsage);
  if (!positional) return 2;
  std::optional<uint8_t> currentRoom;
  if (parser.isSet(current)) {
    auto room = parseCliNumber(parser.value(current), 0, 255, "--current");
    if (!room) return 2;
    currentRoom = uint8_t(*room);
  }
  auto source = levelSource((*positional)[0], (*positional)[1]);
  if (!source) return 2;
  auto tables = levelTables(source->image, source->record, source->level);
  if (!tables) return 2;
  auto views = std::make_unique<Views>();
  loadBuiltinPicture(MarkersPicture, MarkerStripWidth, MarkerStripHeight, views->markers);
  drawRoomMap(*views, *tables, source->level, currentRoom);
  return writeRgb555Png((*positional)[2], views->roomMap, RoomMapSide, RoomMapSide) ? 0 : 2;
}

}  // namespace tolvane
