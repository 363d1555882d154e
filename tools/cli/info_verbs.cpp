// The reading verbs: `info IMAGE` (size, directory slots, expansion header) and `room IMAGE LEVEL ROOM` (one
// JSON object).
#include <QStringList>

#include <cstdio>
#include <string>

#include "cli_options.h"
#include "rom/room_management.h"
#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

namespace {

// The order here is the order of the columns infoVerb prints, and the legend it prints first names
// the slots in that same order, so the two change together.
constexpr int UsedSlots[] = {LevelRecord::TileGraphics, LevelRecord::Object1Graphics, LevelRecord::PaletteSlot,
                             LevelRecord::ExitsAndTilePointers, LevelRecord::ObjectPointers, LevelRecord::Metatiles};

}  // namespace

// The size and the expansion header come from one read-only opening of the image, closed before
// the level directory is loaded by path. An image that looks headerless gets only a warning: the
// listing still follows and the status stays 0.
int infoVerb(const QStringList& arguments) {
  if (arguments.size() != 1) return cliUsage("info IMAGE");
  auto image = openableImage(arguments[0]);
  if (!image) return FailureStatus;
  auto file = ImageFile::open(cliFiles(), *image, ImageAccess::ReadOnly);
  // The comma operator drops whatever cliError gives back, so the value returned is FailureStatus.
  if (!file) return cliError(QStringLiteral("cannot open image '%1'").arg(arguments[0])), FailureStatus;
  uint64_t length = file->length();
  std::optional<ExpansionHeader> header = readExpansionHeader(*file);
  file->close();
  // The offsets printed are those an image with its header holds; one without it gives offsets 512 bytes off.
  if (looksHeaderless(length))
    cliError(QStringLiteral("warning: '%1' is %2 bytes, a whole number of 32 KiB banks: it looks like an image "
                            "without its 512-byte header, so the offsets below are 512 bytes off; make a copy "
                            "with the header with: tolvane-cli add-header IN OUT")
                 .arg(arguments[0]).arg(length));
  LevelDirectory directory = loadLevelDirectory(cliFiles(), *image);
  std::printf("image: %s\nsize: %llu bytes (0x%llX)\n", image->c_str(), static_cast<unsigned long long>(length),
              static_cast<unsigned long long>(length));
  std::printf("level directory, file offsets of slots 1 (tiles), 2 (objects 1), 3 (palette), 11 (exits and tile\n"
              "pointers), 12 (object pointers), 13 (metatiles):\n");
  for (int level = 0; level < LevelCount; ++level) {
    std::printf("  level %2d:", level);
    // Offsets are padded to six hexadecimal digits, which keeps the columns aligned: 0x1C010
    // prints as 01C010.
    for (int slot : UsedSlots) std::printf("  %2d=%06X", slot, directory.levels[level].slots[slot]);
    std::printf("\n");
  }
  if (header)
    std::printf("expansion header at 0x%X: expansionCount %u, roomsCreated %u, bytesUsed 0x%X\n",
                ExpansionHeaderOffset, header->expansionCount, header->roomsCreated, header->bytesUsed);
  else
    std::printf("expansion header at 0x%X: past the end of the image\n", ExpansionHeaderOffset);
  return 0;
}

// Both numbers are parsed before the image is touched, so a wrong argument gives status 2 even
// when the image cannot be read either. Each later step needs the one before it: the directory
// record leads to the level's tables, and the tables to the room's cells.
int roomVerb(const QStringList& arguments) {
  if (arguments.size() != 3) return cliUsage("room IMAGE LEVEL ROOM");
  auto level = parseCliLevel(arguments[1]);
  // A level that did not parse leaves the room empty too, so the single check below covers both
  // arguments.
  auto room = level ? parseCliRoom(arguments[2]) : std::nullopt;
  if (!room) return MisuseStatus;
  auto image = openableImage(arguments[0]);
  if (!image) return FailureStatus;
  auto tables = levelTables(*image, loadLevelDirectory(cliFiles(), *image).levels[level->value], *level);
  if (!tables) return FailureStatus;
  auto data = roomCells(*image, *tables, *room, *level);
  if (!data) return FailureStatus;
  int r = room->value;
  // Written by hand so that the keys keep the documented order.
  auto numbers = [&](auto value) {
    std::string list = "[";
    for (const RoomCell& cell : data->cells) {
      // A size of 1 means that only the opening bracket is there, so the first number gets no
      // comma; with no cells the result is [].
      if (list.size() > 1) list += ',';
      list += std::to_string(value(cell));
    }
    return list + "]";
  };
  // One objects word holds both layers, objects1 in the low byte and objects2 in the high one:
  // 0x2F13 prints 19 and 47. The strings behind the c_str() pointers are temporaries that live
  // until this whole statement ends, so they must be built inside the call.
  std::printf("{\"level\":%d,\"room\":%d,\"exits\":%u,\"tileOffset\":%u,\"objectOffset\":%u,"
              "\"tiles\":%s,\"objects1\":%s,\"objects2\":%s}\n",
              level->value, r, tables->exits[r], tables->roomTilePointers[r], tables->roomObjectPointers[r],
              numbers([](const RoomCell& c) { return c.tile & 0xFF; }).c_str(),
              numbers([](const RoomCell& c) { return c.objects & 0xFF; }).c_str(),
              numbers([](const RoomCell& c) { return c.objects >> 8; }).c_str());
  return 0;
}

}  // namespace tolvane
