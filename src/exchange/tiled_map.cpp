#include "exchange/tiled_map.h"

#include <QByteArray>
#include <QList>
#include <cerrno>
#include <cstring>
#include <limits>
#include <zlib.h>

#include "rom/file_handle.h"

namespace tolvane {

namespace {

// Both formats are told apart by their first character ('<' or '{'), whatever the file is called; white space
// and a UTF-8 byte order mark may come first.
char firstCharacter(std::string_view text) {
  std::string_view start = text.substr(0, 64);
  auto skipSpace = [&] {
    while (!start.empty() && std::string_view(" \t\n\v\f\r").find(start.front()) != std::string_view::npos)
      start.remove_prefix(1);
  };
  skipSpace();
  if (start.starts_with("\xEF\xBB\xBF")) {
    start.remove_prefix(3);
    skipSpace();
  }
  return start.empty() ? '\0' : start.front();
}

// Far more than the map of a level in any of Tiled's codings (its three layers as tile elements take about 3 MB).
constexpr uint64_t MaxTiledFileSize = 64 * 1024 * 1024;

// Reads the open file to its end, but never more than one byte past MaxTiledFileSize (which shows a file that
// grew too long while it was read); nothing when a read fails.
std::optional<std::string> readToEnd(const FileHandle& file, uint64_t expected) {
  std::string text(size_t(std::min(expected, MaxTiledFileSize)) + 1, '\0');  // one byte more shows growth
  size_t held = 0;
  for (;;) {
    std::span<uint8_t> rest(reinterpret_cast<uint8_t*>(text.data()) + held, text.size() - held);
    std::optional<size_t> got = file.tryReadAt(held, rest);
    if (!got) return std::nullopt;
    held += *got;
    if (held < text.size() || held > MaxTiledFileSize) break;
    text.resize(size_t(std::min<uint64_t>(text.size() * 2, MaxTiledFileSize + 1)));
  }
  text.resize(held);
  return text;
}

}  // namespace

std::optional<std::string> readTiledFile(FileSystem& files, const std::string& path, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "cannot read '" + path + "': " + why;
    return std::nullopt;
  };
  const char* const notRegular = "it is not a regular file";
  if (path.empty()) return fail("No file name specified");
  if (std::optional<FileIdentity> named = fileIdentity(files, path); named && !named->regular) return fail(notRegular);
  std::optional<FileHandle> file = FileHandle::open(files, path, FileMode::Read);
  if (!file) return fail(std::strerror(errno));
  std::optional<FileIdentity> opened = file->identity();
  if (!opened) return fail(std::strerror(errno));
  if (!opened->regular) return fail(notRegular);
  if (opened->length > MaxTiledFileSize)
    return fail("it holds " + std::to_string(opened->length) + " bytes, more than a Tiled file of a level can (" +
                std::to_string(MaxTiledFileSize) + ")");
  std::optional<std::string> text = readToEnd(*file, opened->length);
  if (!text) return fail(std::strerror(errno));
  if (text->size() > MaxTiledFileSize)
    return fail("it grew past " + std::to_string(MaxTiledFileSize) + " bytes while it was read");
  return text;
}

namespace {

// A file that a map names, as the map's folder and the name combine (a name from the root stands alone).
std::string besideMap(const std::string& folder, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  return folder + (folder.ends_with('/') ? "" : "/") + name;
}

}  // namespace

std::optional<TiledMap> readTiledMap(FileSystem& files, const std::string& path, int columns, int rows,
                                     std::string& error) {
  auto text = readTiledFile(files, path, error);
  if (!text) return std::nullopt;
  // Tilesets are looked up beside the map, in its folder as an absolute path.
  std::string folder = folderOf(path);
  folder = files.canonicalPath(folder).value_or(folder);
  char first = firstCharacter(*text);
  if (first == '<') return readTmxMap(files, *text, folder, columns, rows, error);
  if (first == '{') return readJsonMap(files, *text, folder, columns, rows, error);
  error = "'" + path + "' is not a Tiled map (neither TMX nor JSON)";
  return std::nullopt;
}

std::string mapProperty(const TiledMap& map, const std::string& name) {
  auto found = map.properties.find(name);
  return found == map.properties.end() ? std::string() : found->second;
}

bool readExternalTileset(FileSystem& files, const std::string& folder, const std::string& source,
                         TiledTileset& tileset, std::string& error) {
  std::string problem;
  auto text = readTiledFile(files, besideMap(folder, source), problem);
  bool ok = text && (firstCharacter(*text) == '<' ? readTsxTileset(*text, tileset, problem)
                                                  : readJsonTileset(*text, tileset, problem));
  if (!ok) error = "tileset '" + source + "': " + problem;
  return ok;
}

namespace {

// Inflates a zlib or gzip stream that must come to exactly `expected` bytes. The output is never let grow past
// that, so a damaged or hostile stream cannot take more memory than the layer needs.
bool inflateExactly(const QByteArray& packed, bool gzip, qsizetype expected, QByteArray& out, std::string& error) {
  z_stream stream{};
  if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
    error = "the decompressor could not be started";
    return false;
  }
  out.resize(expected + 1);  // one byte more shows data that is too long
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = uInt(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  int status = inflate(&stream, Z_FINISH);
  qsizetype produced = qsizetype(stream.total_out);
  inflateEnd(&stream);
  const char* kind = gzip ? "gzip" : "zlib";
  if (status != Z_STREAM_END && produced <= expected) {
    error = "its " + std::string(kind) + " data is damaged or cut short";
    return false;
  }
  if (produced != expected) {
    error = "its " + std::string(kind) + " data holds " +
            (produced > expected ? "more than " + std::to_string(expected) : std::to_string(produced)) +
            " bytes, not the " + std::to_string(expected) + " of the map's cells";
    return false;
  }
  out.resize(expected);
  return true;
}

}  // namespace

bool decodeCsvGids(std::string_view text, int cells, std::vector<uint32_t>& gids, std::string& error) {
  gids.assign(size_t(cells), 0);
  QList<QByteArray> fields = QByteArray::fromRawData(text.data(), qsizetype(text.size())).split(',');
  // Tiled ends every row but the last with a comma; one empty field after the last value is allowed.
  if (fields.size() == cells + 1 && fields.back().trimmed().isEmpty()) fields.removeLast();
  if (fields.size() != cells) {
    error = "its data holds " + std::to_string(fields.size()) + " values, not the " + std::to_string(cells) +
            " of the map's cells";
    return false;
  }
  for (int i = 0; i < cells; ++i) {
    QByteArray field = fields[i].trimmed();
    bool ok = !field.isEmpty() && field.size() <= 10;
    for (char c : field) ok = ok && c >= '0' && c <= '9';
    qulonglong value = ok ? field.toULongLong(&ok) : 0;
    if (!ok || value > std::numeric_limits<uint32_t>::max()) {
      error = "value " + std::to_string(i + 1) + " of its data, '" + field.toStdString() + "', is not a tile id";
      return false;
    }
    gids[size_t(i)] = uint32_t(value);
  }
  return true;
}

bool decodeBase64Gids(std::string_view text, std::string_view compression, int cells, std::vector<uint32_t>& gids,
                      std::string& error) {
  QByteArray compact;
  compact.reserve(qsizetype(text.size()));
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact.append(c);
  auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    error = "its base64 data is damaged";
    return false;
  }
  qsizetype expected = qsizetype(cells) * 4;
  QByteArray bytes;
  if (compression.empty()) {
    bytes = *decoded;
    if (bytes.size() != expected) {
      error = "its data holds " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(expected) +
              " of the map's cells";
      return false;
    }
  } else if (compression == "zlib" || compression == "gzip") {
    if (!inflateExactly(*decoded, compression == "gzip", expected, bytes, error)) return false;
  } else {
    error = "its data is compressed with '" + std::string(compression) +
            "'; save the map with CSV, or base64 uncompressed, zlib or gzip layer data";
    return false;
  }
  gids.assign(size_t(cells), 0);
  const auto* raw = reinterpret_cast<const uint8_t*>(bytes.constData());
  for (size_t i = 0; i < size_t(cells); ++i)
    gids[i] = uint32_t(raw[4 * i]) | uint32_t(raw[4 * i + 1]) << 8 | uint32_t(raw[4 * i + 2]) << 16 |
              uint32_t(raw[4 * i + 3]) << 24;
  return true;
}

}  // namespace tolvane
