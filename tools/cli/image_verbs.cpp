// The picture verbs: a level's sheets, one room, a whole level and the room map, as PNG files.
#include <QCommandLineParser>

#include <array>
#include <memory>
#include <vector>

#include "graphics/views.h"
#include "cli_options.h"
#include "level_picture.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

namespace {

// main.cpp's table of verbs repeats these four texts word for word, so a change to one must be
// made there too. The capital words and choices before the brackets match the count each verb
// gives parseVerb: four for sheet and room-image, three for the others.
const char* const SheetUsage = "sheet IMAGE LEVEL tiles|objects1|objects2 OUT.png [--builtin]";
const char* const RoomImageUsage = "room-image IMAGE LEVEL ROOM OUT.png [--layers none|1|2|both]";
const char* const LevelImageUsage = "level-image IMAGE LEVEL OUT.png [--layers none|1|2|both]";
const char* const MapImageUsage = "map-image IMAGE LEVEL OUT.png [--current ROOM]";

// What every picture verb starts from: the image, the level and its directory record.
struct LevelSource {
  std::string image;
  CliNumber level;
  LevelRecord record;
  // Levels run from 0 to 10, so the narrowing loses nothing.
  uint8_t levelNumber() const { return uint8_t(level.value); }
};

// A verb's source, or the exit status of what went wrong: misuse for a wrong argument, a failure for an image that
// cannot be read or an output that may not be written.
template <class Source>
struct SourceOrStatus {
  // Callers test this first and return status only when it is empty; beside a source, status is 0
  // and means nothing more.
  std::optional<Source> source;
  int status = 0;
};

// The arguments are checked before the image is opened, so a bad level or suffix gives misuse even
// when the image cannot be read either.
SourceOrStatus<LevelSource> levelSource(const QString& path, const QString& levelText, const QString& out) {
  auto level = parseCliLevel(levelText);
  // The pictures are PNG files only: a name that says another format would hold what it does not say.
  if (!level || !outputSuffixWritten(out, {QStringLiteral(".png")})) return {std::nullopt, MisuseStatus};
  auto image = openableImage(path);
  // The image counts as an input here, so an output that names it is refused before anything is
  // drawn.
  if (!image || !outputAllowed(out, {path})) return {std::nullopt, FailureStatus};
  return {LevelSource{*image, *level, loadLevelDirectory(cliFiles(), *image).levels[level->value]}, 0};
}

// What the room and level pictures start from: the verb's positional arguments, the layers shown, the room (for
// room-image), the level and its room tables.
struct RoomPictureSource {
  QStringList positional;
  Layers layers;
  // Holds a default value for level-image, which takes no ROOM; only room-image may rely on it.
  CliNumber room;
  LevelSource level;
  LevelTables tables;
};

// Parses the shared arguments, then resolves the level through levelSource, then loads its room
// tables. The first step that fails decides the status, and the later ones do not run.
SourceOrStatus<RoomPictureSource> roomPictureSource(const char* verb, const QStringList& arguments, bool withRoom,
                                                    const char* usage) {
  QCommandLineParser parser;
  // The default makes a missing --layers reach parseLayers as "both".
  parser.addOption(QCommandLineOption(QStringLiteral("layers"), QStringLiteral("object layers shown"),
                                      QStringLiteral("LAYERS"), QStringLiteral("both")));
  auto positional = parseVerb(parser, verb, arguments, withRoom ? 4 : 3, usage);
  auto layers = positional ? parseLayers(parser.value(QStringLiteral("layers"))) : std::nullopt;
  // Starts with a value so that the test below passes when no room is wanted; with withRoom, a
  // room that does not parse empties it and ends in misuse.
  std::optional<CliNumber> room = CliNumber{};
  if (layers && withRoom) room = parseCliRoom((*positional)[2]);
  if (!layers || !room) return {std::nullopt, MisuseStatus};
  // OUT is the last word in both forms, index 3 with a ROOM and index 2 without, so last() serves
  // both.
  auto [source, status] = levelSource((*positional)[0], (*positional)[1], positional->last());
  if (!source) return {std::nullopt, status};
  auto tables = levelTables(source->image, source->record, source->level);
  if (!tables) return {std::nullopt, FailureStatus};
  return {RoomPictureSource{*positional, *layers, *room, *source, *tables}, 0};
}

// The three sheets of the level, all built from the image.
void buildSheets(Views& views, const LevelSource& source) {
  rebuildSheets(views, cliFiles(), source.image, source.record, source.levelNumber(), SheetSources{true, true, true});
}

}  // namespace

int sheetVerb(const QStringList& arguments) {
  QCommandLineParser parser;
  QCommandLineOption builtin(QStringLiteral("builtin"), QStringLiteral("the built-in picture instead of the image"));
  parser.addOption(builtin);
  auto positional = parseVerb(parser, "sheet", arguments, 4, SheetUsage);
  if (!positional) return MisuseStatus;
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
    return MisuseStatus;
  }
  // The image must open and the level must be valid even with --builtin, because the source is
  // resolved before that switch is looked at.
  auto [source, status] = levelSource((*positional)[0], (*positional)[1], (*positional)[3]);
  if (!source) return status;
  auto sheet = std::make_unique<Sheet>();
  // The second argument asks for the image's own picture, hence the negated switch.
  makeSheet(kind, !parser.isSet(builtin), cliFiles(), source->image, source->record, source->levelNumber(), *sheet);
  return writeRgb555Png((*positional)[3], *sheet, SheetSide, SheetSide, {(*positional)[0]}) ? 0 : FailureStatus;
}

int roomImageVerb(const QStringList& arguments) {
  auto [picture, status] = roomPictureSource("room-image", arguments, true, RoomImageUsage);
  if (!picture) return status;
  const LevelSource& source = picture->level;
  // Fetched before the sheets are built, so a room without cells to show ends the verb with no
  // picture drawn or written.
  auto data = roomCells(source.image, picture->tables, picture->room, source.level);
  if (!data) return FailureStatus;
  auto views = std::make_unique<Views>();
  buildSheets(*views, source);
  // Draws from the sheets into views->roomView, so buildSheets must have filled the same Views
  // first.
  drawRoomView(*views, *data, picture->layers.objects1, picture->layers.objects2);
  bool written = writeRgb555Png(picture->positional[3], views->roomView, RoomViewWidth, RoomViewHeight,
                                {picture->positional[0]});
  return written ? 0 : FailureStatus;
}

int levelImageVerb(const QStringList& arguments) {
  auto [picture, status] = roomPictureSource("level-image", arguments, false, LevelImageUsage);
  if (!picture) return status;
  const LevelSource& source = picture->level;
  auto views = std::make_unique<Views>();
  buildSheets(*views, source);
  // The level's rooms are read while the picture is being made, so the whole write runs inside the
  // callback, where the opened image is at hand. OUT is index 2 here, as there is no ROOM.
  bool written = readingImage(cliFiles(), source.image, [&](ImageSource& image) {
    return writeLevelPicture(picture->positional[2], {picture->positional[0]}, image, *views, picture->tables,
                             source.level, picture->layers);
  });
  return written ? 0 : FailureStatus;
}

int mapImageVerb(const QStringList& arguments) {
  QCommandLineParser parser;
  QCommandLineOption current(QStringLiteral("current"), QStringLiteral("the room shown inverted"),
                             QStringLiteral("ROOM"));
  parser.addOption(current);
  auto positional = parseVerb(parser, "map-image", arguments, 3, MapImageUsage);
  if (!positional) return MisuseStatus;
  // Empty means that no room is inverted; room 0 is a valid choice, so it cannot stand for "none".
  // For example, --current 0x73 gives 115, which is column 3, row 7.
  std::optional<uint8_t> currentRoom;
  if (parser.isSet(current)) {
    auto room = parseCliRoom(parser.value(current), "--current");
    if (!room) return MisuseStatus;
    currentRoom = uint8_t(room->value);
  }
  auto [source, status] = levelSource((*positional)[0], (*positional)[1], (*positional)[2]);
  if (!source) return status;
  auto tables = levelTables(source->image, source->record, source->level);
  if (!tables) return FailureStatus;
  auto views = std::make_unique<Views>();
  // The map needs only the marker strip and the room tables, so no sheets are built; the strip
  // must be in views before drawRoomMap runs.
  loadBuiltinPicture(MarkersPicture, MarkerStripWidth, MarkerStripHeight, views->markers);
  drawRoomMap(*views, *tables, source->levelNumber(), currentRoom);
  return writeRgb555Png((*positional)[2], views->roomMap, RoomMapSide, RoomMapSide, {(*positional)[0]}) ? 0
                                                                                                 : FailureStatus;
}

}  // namespace tolvane
