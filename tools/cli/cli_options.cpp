#include "cli_options.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <cctype>
#include <cstdio>

#include "cli_options.h"
#include "rom/image_file.h"
#include "rom/layout.h"

namespace tolvane {

void cliError(const QString& message) {
  std::fprintf(stderr, "tolvane-cli: %s\n", message.toLocal8Bit().constData());
}

int cliUsage(const char* usage) {
  cliError(QStringLiteral("usage: tolvane-cli %1").arg(QString::fromLatin1(usage)));
  return 2;
}

std::optional<int> parseCliNumber(const QString& text, int low, int high, const char* name) {
  bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
  QString digits = hex ? text.mid(2) : text;
  bool ok = !digits.isEmpty() && digits.size() <= 8;
  for (QChar c : digits) ok = ok && (hex ? isxdigit(c.toLatin1()) != 0 : c.isDigit());
  qlonglong value = ok ? digits.toLongLong(&ok, hex ? 16 : 10) : 0;
  if (!ok || value < low || value > high) {
    cliError(QStringLiteral("%1 must be a number from %2 to %3 (decimal or 0x-hexadecimal), not '%4'")
                 .arg(QString::fromLatin1(name)).arg(low).arg(high).arg(text));
    return std::nullopt;
  }
  return int(value);
}

void warnDamagedRooms(int count, int level) {
  cliError(QStringLiteral("warning: %1 rooms of level %2 have data outside the image; their missing cells are "
                          "drawn as tile 0 without objects")
               .arg(count)
               .arg(level));
}

std::optional<QStringList> parseVerb(QCommandLineParser& parser, const char* verb, const QStringList& arguments,
                                     int positionalCount, const char* usage) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // "-1" would otherwise be reported as an unknown option "1".
  for (const QString& argument : arguments) {
    if (argument.size() > 1 && argument[0] == QLatin1Char('-') && argument[1].isDigit()) {
      cliError(QStringLiteral("%1: '%2' is not a number it takes: numbers are 0 or more")
                   .arg(QLatin1String(verb), argument));
      return std::nullopt;
    }
  }
  if (!parser.parse(QStringList{QStringLiteral("tolvane-cli %1").arg(QLatin1String(verb))} + arguments)) {
    cliError(QStringLiteral("%1: %2").arg(QLatin1String(verb), parser.errorText()));
    return std::nullopt;
  }
  QStringList positional = parser.positionalArguments();
  if (positional.size() != positionalCount) {
    cliUsage(usage);
    return std::nullopt;
  }
  return positional;
}

std::optional<std::string> openableImage(const QString& path) {
  std::string image = path.toStdString();
  auto length = imageLength(image);
  if (!length) {
    cliError(QStringLiteral("cannot open image '%1' for reading").arg(path));
    return std::nullopt;
  }
  constexpr uint64_t directoryEnd = LevelDirectoryOffset + (LevelCount - 1) * LevelRecordStride + 60;
  if (*length < directoryEnd) {
    cliError(QStringLiteral("image '%1' is %2 bytes long, too short to hold the level directory (needs %3)")
                 .arg(path).arg(*length).arg(directoryEnd));
    return std::nullopt;
  }
  return image;
}

std::optional<Layers> parseLayers(const QString& text) {
  if (text == QLatin1String("both")) return Layers{true, true};
  if (text == QLatin1String("none")) return Layers{false, false};
  if (text == QLatin1String("1")) return Layers{true, false};
  if (text == QLatin1String("2")) return Layers{false, true};
  cliError(QStringLiteral("--layers must be none, 1, 2 or both, not '%1'").arg(text));
  return std::nullopt;
}

std::optional<LevelTables> levelTables(const std::string& image, const LevelRecord& record, int level) {
  LevelTables tables;
  loadLevelTables(image, record, tables);
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) {
    cliError(QStringLiteral("the room tables of level %1 lie outside the image").arg(level));
    return std::nullopt;
  }
  return tables;
}

std::optional<RoomData> roomCells(const std::string& image, const LevelTables& tables, uint8_t room, uint8_t level) {
  uint32_t tiles = tables.roomTilePointers[room], objects = tables.roomObjectPointers[room];
  if (tiles == EmptyRoomOffset || objects == EmptyRoomOffset) {
    cliError(QStringLiteral("room %1 of level %2 has no data in the image (deleted room)").arg(room).arg(level));
    return std::nullopt;
  }
  RoomData data;
  if (!loadRoomTiles(image, tiles, data) || !loadRoomObjects(image, objects, data)) {
    cliError(QStringLiteral("the data of room %1 of level %2 lies outside the image (tiles at 0x%3, objects at 0x%4)")
                 .arg(room).arg(level).arg(tiles, 0, 16).arg(objects, 0, 16));
    return std::nullopt;
  }
  return data;
}

bool writeRgb555Png(const QString& path, std::span<const uint16_t> pixels, int width, int height) {
  QImage wrapped(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 2, QImage::Format_RGB555);
  QImage rgb = wrapped.convertToFormat(QImage::Format_RGB888);
  if (!rgb.save(path, "PNG")) {
    cliError(QStringLiteral("cannot write '%1'").arg(path));
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> readWholeFile(const QString& path, uint64_t limit) {
  QFile file(path);
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
    cliError(QStringLiteral("cannot read '%1': %2")
                 .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString()));
    return std::nullopt;
  }
  if (uint64_t(file.size()) > limit) {
    cliError(QStringLiteral("'%1' is %2 bytes long, more than the %3 bytes this command takes")
                 .arg(path).arg(file.size()).arg(limit));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(size_t(file.size()));
  qint64 read = file.read(reinterpret_cast<char*>(bytes.data()), qint64(bytes.size()));
  if (read != qint64(bytes.size()) || !file.atEnd()) {
    cliError(QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()));
    return std::nullopt;
  }
  return bytes;
}

bool writeWholeFile(const QString& path, const std::vector<uint8_t>& bytes) {
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly) &&
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size()) &&
            file.commit();
  if (!ok) cliError(QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
  return ok;
}

}  // namespace tolvane
