/*
 * Keeps a file beside a map that says which cells the next import should count as the map's
 * starting point. importBase picks that file over the map's own record when the two belong
 * together; renewMapBase, called after the rooms are written, works out the new base and saves it.
 */
#include "exchange/map_base.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <array>

#include "exchange/level_base.h"
#include "exchange/tiled_map.h"
#include "rom/file_handle.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "rom/output_file.h"

namespace tolvane {

namespace {

// MAP.base is three lines: its layout, the map's own record it pairs with (a SHA-256 of its text, or "none" for
// a map without one), and the renewed base in the map's record's own coding.
constexpr const char* FileHeading = "tolvane level base 1";

// Ties the base to one export: a map exported again with another record gets another hash, and the
// old base no longer matches.
std::string pairingOf(const std::optional<std::string>& exportRecord) {
  if (!exportRecord) return "none";
  return QCryptographicHash::hash(QByteArray::fromStdString(*exportRecord), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

std::string baseFileText(const std::optional<std::string>& exportRecord, const LevelGrid& base) {
  return std::string(FileHeading) + "\nexport " + pairingOf(exportRecord) + "\n" + levelAtExportText(base) + "\n";
}

std::unique_ptr<LevelGrid> imageGrid(FileSystem& files, const std::string& imagePath, uint8_t level) {
  LevelTables tables;
  if (!loadLevelTables(files, imagePath, loadLevelDirectory(files, imagePath).levels[level], tables)) return nullptr;
  std::unique_ptr<LevelRooms> rooms = readLevelRooms(files, imagePath, tables, level);
  return rooms ? gridFromRooms(*rooms) : nullptr;
}

}  // namespace

std::string mapBasePath(const std::string& mapPath) { return mapPath + ".base"; }

// Whatever is wrong with the file (absent, unreadable, of another export, damaged), the answer
// falls back to the map's own record.
std::optional<std::string> importBase(FileSystem& files, const std::string& mapPath,
                                      const std::optional<std::string>& exportRecord) {
  std::string unread;
  std::optional<std::string> text;
  if (fileIdentity(files, mapBasePath(mapPath))) text = readTiledFile(files, mapBasePath(mapPath), unread);
  if (!text) return exportRecord;
  const std::string heading = std::string(FileHeading) + "\nexport " + pairingOf(exportRecord) + "\n";
  if (!text->starts_with(heading) || !text->ends_with("\n")) return exportRecord;
  std::string record = text->substr(heading.size(), text->size() - heading.size() - 1);
  // A damaged file is passed over: the map's own record still tells its edits, as before any import.
  auto grid = std::make_unique<LevelGrid>();
  if (!readLevelAtExport(record, *grid, unread)) return exportRecord;
  return record;
}

std::string renewMapBase(FileSystem& files, const MapBaseRenewal& renewal) {
  // Read afresh from the image, so it shows which cells the import really changed.
  std::unique_ptr<LevelGrid> now = imageGrid(files, renewal.imagePath, renewal.level);
  if (!now) return "cannot read the level from image '" + renewal.imagePath + "'";
  auto base = std::make_unique<LevelGrid>(*renewal.base);
  for (size_t layer = 0; layer < base->layers.size(); ++layer)
    for (size_t index = 0; index < GridCells; ++index) {
      uint16_t before = renewal.before->layers[layer][index], mapped = renewal.map->layers[layer][index];
      // A cell the import wrote, or where both sides agreed, takes the map's code. Otherwise the
      // old base stays: with base 0x0B, image 0x3C and map 0x0B, a base of 0x3C would make the
      // map's 0x0B look like an edit and undo the image's.
      if (now->layers[layer][index] != before || mapped == before) base->layers[layer][index] = mapped;
    }
  // Taking the map's code as base makes the map look unedited here, so the next import keeps the
  // image's code without a conflict.
  for (const GridConflict& kept : renewal.keptForImage)
    base->layer(kept.layer)[size_t(gridIndex(kept.room, kept.cell))] = kept.map;
  std::string text = baseFileText(renewal.exportRecord, *base);
  const std::array<std::string, 2> inputs{renewal.imagePath, renewal.mapPath};
  return writeOutput(files, mapBasePath(renewal.mapPath),
                     std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), inputs);
}

}  // namespace tolvane
