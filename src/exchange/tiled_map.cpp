#include "exchange/tiled_map.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <limits>
#include <zlib.h>


namespace tolvane {

namespace {

// Both formats are told apart by their first character ('<' or '{'), whatever the file is called; a UTF-8 byte
// order mark may come first.
char firstCharacter(const QByteArray& text) {
  QByteArray start = text.left(64).trimmed();
  if (start.startsWith("\xEF\xBB\xBF")) start = start.mid(3).trimmed();
  return start.isEmpty() ? '\0' : start[0];
}

// Far more than the map of a level in any of Tiled's codings (its three layers as tile elements take about 3 MB).
constexpr qint64 MaxTiledFileSize = 64 * 1024 * 1024;

// The whole text of a map or tileset file. Only a regular file is read: a device (/dev/zero) would be read
// without end, and opening a named pipe waits for a writer for good; a file past MaxTiledFileSize is refused.
std::optional<QByteArray> readWhole(const QString& path, QString& error) {
  auto fail = [&](const QString& why) {
    error = QStringLiteral("cannot read '%1': %2").arg(path, why);
    return std::nullopt;
  };
  QFileInfo info(path);
  if (info.exists() && !info.isFile()) return fail(QStringLiteral("it is not a regular file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
  if (file.size() > MaxTiledFileSize)
    return fail(QStringLiteral("it holds %1 bytes, more than a Tiled file of a level can (%2)")
                    .arg(file.size())
                    .arg(MaxTiledFileSize));
  QByteArray text = file.read(MaxTiledFileSize + 1);
  if (file.error() != QFileDevice::NoError) return fail(file.errorString());
  if (text.size() > MaxTiledFileSize)
    return fail(QStringLiteral("it grew past %1 bytes while it was read").arg(MaxTiledFileSize));
  return text;
}

}  // namespace

std::optional<TiledMap> readTiledMap(const QString& path, int columns, int rows, QString& error) {
  auto text = readWhole(path, error);
  if (!text) return std::nullopt;
  QString folder = QFileInfo(path).absolutePath();
  char first = firstCharacter(*text);
  if (first == '<') return readTmxMap(*text, folder, columns, rows, error);
  if (first == '{') return readJsonMap(*text, folder, columns, rows, error);
  error = QStringLiteral("'%1' is not a Tiled map (neither TMX nor JSON)").arg(path);
  return std::nullopt;
}

bool readExternalTileset(const QString& folder, const QString& source, TiledTileset& tileset, QString& error) {
  QString path = QDir(folder).filePath(source);
  QString problem;
  auto text = readWhole(path, problem);
  bool ok = text && (firstCharacter(*text) == '<' ? readTsxTileset(*text, tileset, problem)
                                                  : readJsonTileset(*text, tileset, problem));
  if (!ok) error = QStringLiteral("tileset '%1': %2").arg(source, problem);
  return ok;
}



namespace {

// Inflates a zlib or gzip stream that must come to exactly `expected` bytes. The output is never let grow past
// that, so a damaged or hostile stream cannot take more memory than the layer needs.
bool inflateExactly(const QByteArray& packed, bool gzip, qsizetype expected, QByteArray& out, QString& error) {
  z_stream stream{};
  if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
    error = QStringLiteral("the decompressor could not be started");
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
    error = QStringLiteral("its %1 data is damaged or cut short").arg(QLatin1String(kind));
    return false;
  }
  if (produced != expected) {
    error = QStringLiteral("its %1 data holds %2 bytes, not the %3 of the map's cells")
                .arg(QLatin1String(kind), produced > expected ? QStringLiteral("more than %1").arg(expected)
                                                              : QString::number(produced))
                .arg(expected);
    return false;
  }
  out.resize(expected);
  return true;
}

}  // namespace

bool decodeCsvGids(const QByteArray& text, int cells, std::vector<uint32_t>& gids, QString& error) {
  gids.assign(size_t(cells), 0);
  QList<QByteArray> fields = text.split(',');
  // Tiled ends every row but the last with a comma; one empty field after the last value is allowed.
  if (fields.size() == cells + 1 && fields.back().trimmed().isEmpty()) fields.removeLast();
  if (fields.size() != cells) {
    error = QStringLiteral("its data holds %1 values, not the %2 of the map's cells").arg(fields.size()).arg(cells);
    return false;
  }
  for (int i = 0; i < cells; ++i) {
    QByteArray field = fields[i].trimmed();
    bool ok = !field.isEmpty() && field.size() <= 10;
    for (char c : field) ok = ok && c >= '0' && c <= '9';
    qulonglong value = ok ? field.toULongLong(&ok) : 0;
    if (!ok || value > std::numeric_limits<uint32_t>::max()) {
      error = QStringLiteral("value %1 of its data, '%2', is not a tile id").arg(i + 1).arg(QString::fromUtf8(field));
      return false;
    }
    gids[size_t(i)] = uint32_t(value);
  }
  return true;
}

bool decodeBase64Gids(const QByteArray& text, const QString& compression, int cells, std::vector<uint32_t>& gids,
                      QString& error) {
  QByteArray compact;
  compact.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact.append(c);
  auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    error = QStringLiteral("its base64 data is damaged");
    return false;
  }
  qsizetype expected = qsizetype(cells) * 4;
  QByteArray bytes;
  if (compression.isEmpty()) {
    bytes = *decoded;
    if (bytes.size() != expected) {
      error = QStringLiteral("its data holds %1 bytes, not the %2 of the map's cells").arg(bytes.size()).arg(expected);
      return false;
    }
  } else if (compression == QLatin1String("zlib") || compression == QLatin1String("gzip")) {
    if (!inflateExactly(*decoded, compression == QLatin1String("gzip"), expected, bytes, error)) return false;
  } else {
    error = QStringLiteral("its data is compressed with '%1'; save the map with CSV, or base64 uncompressed, zlib "
                           "or gzip layer data")
                .arg(compression);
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
