/*
 * Packs a level's three grid layers into a base64 text record and uses that record later to merge
 * an edited map with an image that may have changed since. Writing runs from codes to bytes to
 * zlib to base64, and reading reverses it, checking each stage before the next. The merge reads
 * the record as the common base, so its reader and writer must agree on layer order and byte
 * order. Problems come back as text in the error or in the merge result.
 */
#include "exchange/level_base.h"

#include <QByteArray>

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/tiled_map.h"

namespace tolvane {

namespace {

// The record's layout: one version byte, then each layer's codes of every cell as little-endian 16-bit values
// (0..255, or NoGridCode for no object, and for every layer of a room without data).
constexpr uint8_t LayoutVersion = 1;
constexpr size_t PayloadSize = 1 + 3 * size_t(GridCells) * 2;

// Pads to at least two digits, so 10 gives 0x0A; a 16-bit value such as 0xFFFF takes six
// characters and still fits the buffer with its terminator.
std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::string codeText(uint16_t code) { return code == NoGridCode ? "none" : hex(code); }

// Past this many bytes a record is not inflated further: its length is then only said to be more.
constexpr size_t MostCounted = 16 * PayloadSize;

// Inflates the packed record, its first PayloadSize bytes into payload; the whole length it inflates to (up to
// MostCounted), or nothing when its data is damaged or cut short.
std::optional<size_t> inflateRecord(const QByteArray& packed, std::vector<uint8_t>& payload) {
  // Zeroed because inflateInit reads the allocator fields, where null selects zlib's own
  // allocator.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
  stream.avail_in = uInt(packed.size());
  payload.assign(PayloadSize, 0);
  // Takes whatever lies past the payload; its contents are overwritten and never read, only
  // counted.
  std::vector<uint8_t> spill(4096);
  size_t total = 0;
  int status = Z_OK;
  // Input that ends early makes inflate return Z_BUF_ERROR once it can make no progress, which
  // ends the loop without Z_STREAM_END.
  while (status == Z_OK && total < MostCounted) {
    // A record of the right length may fill the payload before zlib has reported the stream's end;
    // the next pass then offers spill space so that the end and checksum can still be read.
    bool inPayload = total < PayloadSize;
    stream.next_out = inPayload ? payload.data() + total : spill.data();
    stream.avail_out = uInt(inPayload ? PayloadSize - total : spill.size());
    uInt room = stream.avail_out;
    status = inflate(&stream, Z_NO_FLUSH);
    total += room - stream.avail_out;
  }
  inflateEnd(&stream);
  // Reaching the cap counts as a result, not as damage, so the caller can report an overlong
  // record.
  if (status != Z_STREAM_END && total < MostCounted) return std::nullopt;
  return total;
}

}  // namespace

std::string levelAtExportText(const LevelGrid& grid) {
  std::vector<uint8_t> payload;
  payload.reserve(PayloadSize);
  payload.push_back(LayoutVersion);
  for (const auto& layer : grid.layers)
    for (uint16_t code : layer) {
      // Low byte first: code 0x12 is stored as 12 00.
      payload.push_back(uint8_t(code));
      payload.push_back(uint8_t(code >> 8));
    }
  // The worst-case size goes in and compress2 replaces it with the real one, so only that many
  // bytes are encoded below.
  uLongf packedSize = compressBound(uLong(payload.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, payload.data(), uLong(payload.size()), Z_BEST_COMPRESSION);
  QByteArray bytes(reinterpret_cast<const char*>(packed.data()), qsizetype(packedSize));
  return bytes.toBase64().toStdString();
}

// The grid is untouched by failures up to the length check, but a bad code stops the copy midway
// and leaves it partly overwritten.
bool readLevelAtExport(const std::string& text, LevelGrid& grid, std::string& error) {
  auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    error = "it is not base64 text";
    return false;
  }
  std::vector<uint8_t> payload;
  std::optional<size_t> size = inflateRecord(decoded.decoded, payload);
  if (!size) {
    error = "its compressed data is damaged or cut short";
    return false;
  }
  // Checked before the length, so a record with another version byte is reported as an unknown
  // layout rather than as a wrong size.
  if (*size == 0 || payload[0] != LayoutVersion) {
    error = "it is of a layout this program does not know";
    return false;
  }
  if (*size != PayloadSize) {
    error = "it holds " + std::string(*size >= MostCounted ? "more than " : "") + std::to_string(*size) +
            " bytes, not the " + std::to_string(PayloadSize) + " of its layout (the version, then two for each "
            "cell of the three layers)";
    return false;
  }
  // Starts past the version byte; the exact length check above keeps every two-byte read inside
  // the payload.
  size_t at = 1;
  for (auto& layer : grid.layers)
    for (uint16_t& code : layer) {
      code = uint16_t(payload[at] | payload[at + 1] << 8);
      at += 2;
      if (code > 0xFF && code != NoGridCode) {
        error = "it holds a code that is no tile or object";
        return false;
      }
    }
  return true;
}

std::string gridPlaceText(int index) {
  GridPlace place = gridPlace(index);
  return "cell (" + std::to_string(index % GridColumns) + ", " + std::to_string(index / GridColumns) + ") (room " +
         hex(place.room) + ", its cell " + hex(place.cell) + ")";
}

// Without a record the grid stays as the map has it and only a warning is set; an unreadable
// record sets a refusal before any merging.
LevelMerge mergeOverLevelAtExport(const std::optional<std::string>& record, const LevelGrid& image, LevelGrid& grid,
                                  ConflictChoice choice) {
  LevelMerge merge;
  const std::string property = LevelAtExportProperty;
  if (!record) {
    merge.warning = "the map does not record what the level held when it was exported (no map property '" +
                    property + "'; it was exported by an older version), so edits made to the image since cannot be "
                    "told from the map's: every room that differs is written as the map has it";
    return merge;
  }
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
  // Settled as the user chose: the map's codes are in the grid already, the image's are put back.
  if (choice == ConflictChoice::KeepImage)
    for (const GridConflict& conflict : merge.conflicts)
      grid.layer(conflict.layer)[size_t(gridIndex(conflict.room, conflict.cell))] = conflict.image;
  // The grid has already been merged by now, so a caller must look at the refusal before using it.
  if (count && choice == ConflictChoice::Refuse)
    merge.refusal = std::to_string(count) + (count == 1 ? " cell" : " cells") +
                    " changed both in the map and in the image since the export, each differently; nothing was "
                    "written (make them alike in one of the two, then import again)";
  return merge;
}

std::vector<std::string> conflictLines(uint8_t level, const std::vector<GridConflict>& conflicts) {
  std::vector<std::string> lines;
  for (const GridConflict& conflict : conflicts)
    lines.push_back(std::string(LevelNames[level % LevelCount]) + ", layer '" + LevelLayerNames[int(conflict.layer)] + "', " +
                    gridPlaceText(gridIndex(conflict.room, conflict.cell)) + ": " + codeText(conflict.base) +
                    " at the export, " + codeText(conflict.image) + " in the image, " + codeText(conflict.map) +
                    " in the map");
  return lines;
}

}  // namespace tolvane
