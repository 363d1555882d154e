#include "cli_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "graphics/png_encoding.h"
#include "rom/image_file.h"
#include "platform/posix/posix_files.h"
#include "rom/image_journal.h"
#include "rom/layout.h"
#include "rom/level_names.h"

namespace tolvane {

FileSystem& cliFiles() {
  static PosixFiles files;
  return files;
}

namespace {

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// The settings file that lies beside an image.
QString settingsFileBeside(const QString& image) {
  return QFileInfo(image).dir().filePath(QLatin1String(SettingsFileName));
}

// Whether two paths name one file: the same device and inode once links are followed, or (for a path that does
// not exist yet) the same place once the folders' links are resolved.
bool sameFile(const QString& a, const QString& b) {
  std::error_code error;
  if (std::filesystem::equivalent(fsPath(a), fsPath(b), error)) return true;
  auto left = std::filesystem::weakly_canonical(fsPath(a), error);
  if (error) return false;
  auto right = std::filesystem::weakly_canonical(fsPath(b), error);
  return !error && left == right;
}

// The length of the open file as the file system holds it.
std::optional<uint64_t> lengthOnDisk(QSaveFile& file) {
  if (file.handle() < 0) return std::nullopt;
  std::optional<FileStatus> status = cliFiles().status(file.handle());
  if (!status) return std::nullopt;
  return status->length;
}

}  // namespace

void cliError(const QString& message) {
  std::fprintf(stderr, "tolvane-cli: %s\n", message.toLocal8Bit().constData());
}

int cliUsage(const char* usage) {
  cliError(QStringLiteral("usage: tolvane-cli %1").arg(QString::fromLatin1(usage)));
  return MisuseStatus;
}

std::optional<int> readCliNumber(const QString& text, int low, int high) {
  return readWholeNumber(text.toStdString(), low, high);
}

std::optional<CliNumber> parseCliNumber(const QString& text, int low, int high, const char* name) {
  if (std::optional<int> value = readCliNumber(text, low, high)) return CliNumber{*value, text};
  cliError(QStringLiteral("%1 must be a number from %2 to %3 (decimal or 0x-hexadecimal), not '%4'")
               .arg(QString::fromLatin1(name)).arg(low).arg(high).arg(text));
  return std::nullopt;
}

void warnDamagedRooms(int count, const QString& level) {
  cliError(QStringLiteral("warning: %1 rooms of level %2 have data outside the image; their missing cells are "
                          "drawn as tile 0 without objects")
               .arg(count)
               .arg(level));
}

std::optional<QStringList> parseVerb(QCommandLineParser& parser, const char* verb, const QStringList& arguments,
                                     int positionalCount, const char* usage, int optionalCount) {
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
  if (positional.size() < positionalCount || positional.size() > positionalCount + optionalCount) {
    cliUsage(usage);
    return std::nullopt;
  }
  return positional;
}

std::optional<std::string> openableImage(const QString& path, bool forWriting) {
  QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    cliError(QStringLiteral("'%1' is not a regular file").arg(path));
    return std::nullopt;
  }
  std::string image = path.toStdString();
  auto length = imageLength(cliFiles(), image);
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
  if (!forWriting && journalPending(cliFiles(), image))
    cliError(QStringLiteral("warning: %1 holds a change of this image that did not finish: what is read may be "
                            "half-written until the editor puts the image back as it was")
                 .arg(QString::fromStdString(journalPathFor(cliFiles(), image))));
  return image;
}

bool outputReplaceable(const QString& out) {
  QFileInfo info(out);
  if (info.exists() && !info.isFile()) {
    cliError(QStringLiteral("'%1' is not a regular file; it is not replaced").arg(out));
    return false;
  }
  return true;
}

std::optional<QString> outputClash(const QString& out, const QStringList& inputs) {
  for (const QString& input : inputs) {
    if (sameFile(out, input))
      return QStringLiteral("'%1' is the same file as the input '%2'; it is not overwritten").arg(out, input);
    // The editor keeps the settings beside the image's path as given; through a link, the file it names has its own.
    QString target = QFileInfo(input).canonicalFilePath();
    if (sameFile(out, settingsFileBeside(input)) || (!target.isEmpty() && sameFile(out, settingsFileBeside(target))))
      return QStringLiteral("'%1' is the settings file of the image '%2'; it is not overwritten").arg(out, input);
  }
  // Whatever the inputs, a file of that name is the settings of every image in its folder.
  if (QFileInfo(out).fileName() == QLatin1String(SettingsFileName))
    return QStringLiteral("'%1' is the settings file of the images in its folder; it is not overwritten").arg(out);
  return std::nullopt;
}

bool claimFromEditors(const QString& path, const QString& refusal, std::optional<ImageClaim>& held) {
  ImageClaimResult claim = ImageClaim::take(cliFiles(), path.toStdString());
  if (claim.status == ImageClaim::Status::ClaimedByOther) {
    cliError(QStringLiteral("%1: an editor (process %2) has it open; close it first").arg(refusal).arg(claim.otherProcess));
    return false;
  }
  held = std::move(claim.claim);
  return true;
}

bool outputAllowed(const QString& out, const QStringList& inputs) {
  if (!outputReplaceable(out)) return false;
  if (std::optional<QString> clash = outputClash(out, inputs)) {
    cliError(*clash);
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

bool writeWholeFile(const QString& path, std::span<const uint8_t> bytes) {
  QSaveFile file(path);
  errno = 0;
  bool written = file.open(QIODevice::WriteOnly) &&
                 file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size()) &&
                 file.flush() && lengthOnDisk(file) == bytes.size();
  // QSaveFile takes a write that a file-size limit cut short for a whole one, so the length is checked on disk.
  if (!written) file.cancelWriting();
  if (file.commit()) return true;
  // Qt names some failures only "Unknown error"; the system's own reason (a full disk, a size limit) says more.
  int error = errno;
  QString reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
  cliError(QStringLiteral("cannot write '%1': %2").arg(path, reason));
  return false;
}

std::optional<Layers> parseLayers(const QString& text) {
  if (text == QLatin1String("both")) return Layers{true, true};
  if (text == QLatin1String("none")) return Layers{false, false};
  if (text == QLatin1String("1")) return Layers{true, false};
  if (text == QLatin1String("2")) return Layers{false, true};
  cliError(QStringLiteral("--layers must be none, 1, 2 or both, not '%1'").arg(text));
  return std::nullopt;
}

std::optional<LevelTables> levelTables(const std::string& image, const LevelRecord& record, const CliNumber& level) {
  LevelTables tables;
  loadLevelTables(cliFiles(), image, record, tables);
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) {
    cliError(QStringLiteral("the room tables of level %1 lie outside the image").arg(level.typed));
    return std::nullopt;
  }
  return tables;
}

std::optional<RoomData> roomCells(const std::string& image, const LevelTables& tables, const CliNumber& room,
                                  const CliNumber& level) {
  uint32_t tiles = tables.roomTilePointers[room.value], objects = tables.roomObjectPointers[room.value];
  if (tiles == EmptyRoomOffset || objects == EmptyRoomOffset) {
    cliError(QStringLiteral("%1 of level %2 is empty: it has no data in the image%3")
                 .arg(roomLabel(room), level.typed, decimalRoomHint(room)));
    return std::nullopt;
  }
  RoomData data;
  if (!loadRoomTiles(cliFiles(), image, tiles, data) || !loadRoomObjects(cliFiles(), image, objects, data)) {
    cliError(QStringLiteral("the data of %1 of level %2 lies outside the image (tiles at 0x%3, objects at 0x%4)")
                 .arg(roomLabel(room), level.typed).arg(tiles, 0, 16).arg(objects, 0, 16));
    return std::nullopt;
  }
  return data;
}

bool writeRgb555Png(const QString& path, int width, int height, const std::function<const uint16_t*(int y)>& row,
                    std::span<const uint16_t> colours) {
  auto png = encodeRgb555Png(width, height, row, colours);
  if (!png) {
    cliError(QStringLiteral("cannot make the picture for '%1'").arg(path));
    return false;
  }
  if (!writeWholeFile(path, *png)) return false;
  printWrote(path, QStringLiteral("a %1 x %2 PNG picture").arg(width).arg(height));
  return true;
}

bool writeRgb555Png(const QString& path, std::span<const uint16_t> pixels, int width, int height) {
  return writeRgb555Png(path, width, height, [&](int y) { return pixels.data() + size_t(y) * width; });
}

}  // namespace tolvane
