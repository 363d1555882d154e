/*
 * Turns a level's grid into a compact text record and back, and uses that record as the common
 * base of a three-way merge between map and image. The writer and the reader share one byte
 * layout, so a change to either needs the other changed and a new version number. On import the
 * record is decoded first, then the merge runs, and cells that clash become a refusal that can be
 * listed line by line.
 */
#include "exchange/level_base.h"

#include <QByteArray>

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "exchange/tiled_map.h"

namespace tolvane {

namespace {

// The record's layout: one version byte, then each layer's codes of every cell as little-endian 16-bit values
// (0..255, or NoGridCode for no object, and for every layer of a room without data).
constexpr uint8_t LayoutVersion = 1;
// Two bytes for each cell in three layers, plus the version byte. The reader accepts exactly this
// length, so it must match what the writer's loops produce.
constexpr size_t PayloadSize = 1 + 3 * size_t(GridCells) * 2;

// Pads to at least two digits, so 5 gives "0x05". The buffer has room for any 16-bit value.
std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::string codeText(uint16_t code) { return code == NoGridCode ? "none" : hex(code); }

}  // namespace

std::string levelAtExportText(const LevelGrid& grid) {
  std::vector<uint8_t> payload;
  payload.reserve(PayloadSize);
  payload.push_back(LayoutVersion);
  for (const auto& layer : grid.layers)
    for (uint16_t code : layer) {
      payload.push_back(uint8_t(code));
      payload.push_back(uint8_t(code >> 8));
    }
  // compressBound gives the worst-case size, so the output always fits. compress2 then replaces
  // packedSize with the length really used, and only that many bytes are encoded.
  uLongf packedSize = compressBound(uLong(payload.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, payload.data(), uLong(payload.size()), Z_BEST_COMPRESSION);
  QByteArray bytes(reinterpret_cast<const char*>(packed.data()), qsizetype(packedSize));
  return bytes.toBase64().toStdString();
}

bool readLevelAtExport(const std::string& text, LevelGrid& grid, std::string& error) {
  // Without the abort option Qt skips invalid characters, and damaged text would get as far as
  // zlib.
  auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    error = "it is not base64 text";
    return false;
  }
  // One byte more than the layout holds, so that a longer record is told from one of the right size.
  std::vector<uint8_t> payload(PayloadSize + 1);
  // Holds the buffer's capacity going in and the unpacked length coming out.
  uLongf size = uLongf(payload.size());
  int status = uncompress(payload.data(), &size, reinterpret_cast<const Bytef*>(decoded.decoded.constData()),
                          uLong(decoded.decoded.size()));
  if (status != Z_OK) {
    error = "its compressed data is damaged or cut short";
    return false;
  }
  // Checked before the length, so that a record of another layout is named as such and not as an
  // incomplete one.
  if (size == 0 || payload[0] != LayoutVersion) {
    error = "it is of a layout this program does not know";
    return false;
  }
  // The loops below read without bounds checks and rely on this exact length.
  if (size != PayloadSize) {
    error = "it does not hold the codes of every cell";
    return false;
  }
  size_t at = 1;
  for (auto& layer : grid.layers)
    for (uint16_t& code : layer) {
      // Low byte first, as written: bytes 3C 00 give 0x003C, while 3C 01 give 0x013C, which is
      // refused below. Cells are stored as they are read, so a refusal leaves the grid partly
      // overwritten.
      code = uint16_t(payload[at] | payload[at + 1] << 8);
      at += 2;
      if (code > 0xFF && code != NoGridCode) {
        error = "it holds a code that is no tile or object";
        return false;
      }
    }
  return true;
}

// In the header's example, column 53 is 3 * 16 + 5 and row 81 is 7 * 11 + 4, hence room 0x73 and
// cell 0x45.
std::string gridPlaceText(int index) {
  GridPlace place = gridPlace(index);
  return "cell (" + std::to_string(index % GridColumns) + ", " + std::to_string(index / GridColumns) + ") (room " +
         hex(place.room) + ", its cell " + hex(place.cell) + ")";
}

// The grid comes in as the map's. Without a usable record it is left as it was; callers must check
// the refusal before writing it.
LevelMerge mergeOverLevelAtExport(const std::optional<std::string>& record, const LevelGrid& image, LevelGrid& grid) {
  LevelMerge merge;
  const std::string property = LevelAtExportProperty;
  if (!record) {
    merge.warning = "the map does not record what the level held when it was exported (no map property '" +
                    property + "'; it was exported by an older version), so edits made to the image since cannot be "
                    "told from the map's: every room that differs is written as the map has it";
    return merge;
  }
  // A separate grid takes the record, so a failed read cannot spoil the map's grid.
  auto base = std::make_unique<LevelGrid>();
  std::string problem;
  if (!readLevelAtExport(*record, *base, problem)) {
    merge.refusal = "the map's record of what the level held at the export (map property '" + property +
                    "') is not usable: " + problem + "; export the level again, or delete the property in Tiled to "
                    "import the map as it is, over any edits made to the image since";
    return merge;
  }
  merge.conflicts = mergeLevelGrids(*base, image, grid).conflicts;
  size_t count = merge.conflicts.size();
  if (count)
    merge.refusal = std::to_string(count) + (count == 1 ? " cell" : " cells") +
                    " changed both in the map and in the image since the export, each differently; nothing was "
                    "written (make them alike in one of the two, then import again)";
  return merge;
}

// Each conflict's room and cell are turned back into a grid index, so that the place reads the
// same in both notations. No conflicts give an empty list.
std::vector<std::string> conflictLines(uint8_t level, const std::vector<GridConflict>& conflicts) {
  std::vector<std::string> lines;
  for (const GridConflict& conflict : conflicts)
    lines.push_back("level " + std::to_string(level) + ", layer '" + LevelLayerNames[int(conflict.layer)] + "', " +
                    gridPlaceText(gridIndex(conflict.room, conflict.cell)) + ": " + codeText(conflict.base) +
                    " at the export, " + codeText(conflict.image) + " in the image, " + codeText(conflict.map) +
                    " in the map");
  return lines;
}

}  // namespace tolvane
