#pragma once
// The text of a level's map as the export writes it (TMX, CSV layer data), changed as a user would change it in
// Tiled. For the tests that link Qt (base64) and zlib (compressed layer data).
#include <QByteArray>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/synthetic_image.h"

namespace tolvane {

// The text of a TMX map as export-tmx writes it, with the changes a user would make to it.
struct MapText {
  std::string text;

  static MapText read(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return {std::string(bytes.begin(), bytes.end())};
  }
  void write(const std::string& path) const { std::ofstream(path, std::ios::binary) << text; }

  // Replaces the first `from`; false when the text has none.
  bool replace(const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
  }

  // The first character of a layer's CSV data (after the line break that follows the tag).
  size_t dataStart(const std::string& layer) const {
    size_t at = text.find("\" name=\"" + layer + "\" width=");
    at = text.find("<data encoding=\"csv\">", at);
    return text.find('\n', at) + 1;
  }

  // Sets the gid of cell (column, row) of a layer.
  void setGid(const std::string& layer, int column, int row, uint64_t gid) {
    size_t at = dataStart(layer);
    for (int r = 0; r < row; ++r) at = text.find('\n', at) + 1;
    for (int c = 0; c < column; ++c) at = text.find(',', at) + 1;
    size_t end = text.find_first_of(",\n", at);
    text.replace(at, end - at, std::to_string(gid));
  }
  // Sets the cell of a room (as the grid lays rooms out: 16 x 11 cells each) of a layer.
  void setRoomCell(const std::string& layer, int room, int cell, uint64_t gid) {
    setGid(layer, (room & 15) * 16 + (cell & 15), (room >> 4) * 11 + (cell >> 4), gid);
  }

  // Rewrites every layer's CSV data in another of the forms Tiled saves: "base64" with compression "", "zlib"
  // or "gzip", or "xml" (one <tile> element a cell).
  void encodeLayers(const std::string& encoding, const std::string& compression) {
    const std::string open = "<data encoding=\"csv\">", close = "</data>";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
      size_t end = text.find(close, at);
      std::vector<uint32_t> gids;
      for (size_t p = at + open.size(); p < end;) {
        size_t next = text.find_first_of(",", p);
        if (next == std::string::npos || next > end) next = end;
        gids.push_back(uint32_t(std::stoull(text.substr(p, next - p))));
        p = next + 1;
      }
      std::string data;
      if (encoding == "xml") {
        data = "<data>\n";
        for (uint32_t gid : gids) data += gid ? "   <tile gid=\"" + std::to_string(gid) + "\"/>\n" : "   <tile/>\n";
        data += "  </data>";
      } else {
        std::string raw;
        for (uint32_t gid : gids)
          for (int b = 0; b < 4; ++b) raw += char(gid >> (8 * b));
        std::string packed = compression.empty() ? raw : compress(raw, compression == "gzip");
        QByteArray base64 = QByteArray(packed.data(), qsizetype(packed.size())).toBase64();
        data = "<data encoding=\"base64\"" + (compression.empty() ? "" : " compression=\"" + compression + "\"") +
               ">\n   " + base64.toStdString() + "\n  </data>";
      }
      text.replace(at, end + close.size() - at, data);
      at += data.size();
    }
  }

  static std::string compress(const std::string& raw, bool gzip) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(raw.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  }
};

// A gid of each tileset of an exported map: tiles from 1, objects1 from 257, objects2 from 513.
inline uint64_t tileGid(int code) { return 1 + uint64_t(code); }
inline uint64_t objects1Gid(int code) { return 257 + uint64_t(code); }
inline uint64_t objects2Gid(int code) { return 513 + uint64_t(code); }

}  // namespace tolvane
