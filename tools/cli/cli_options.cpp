/*
 * Turns a verb's typed arguments into checked values, inputs and outputs, printing an error line
 * where something is refused so that the caller has just an exit status to choose. Arguments pass
 * through the parser first; an image path is then checked for kind, length and a pending journal
 * before its tables and room cells are loaded. Pictures go the other way, from pixel rows to PNG
 * bytes to the guarded output write. File access shares one file system object, and reads and
 * writes of whole files look at the file again even when the path was checked before.
 */
#include "cli_options.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "graphics/png_encoding.h"
#include "platform/posix/posix_files.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "rom/image_journal.h"
#include "rom/layout.h"
#include "rom/level_names.h"
#include "rom/output_file.h"

namespace tolvane {

FileSystem& cliFiles() {
  // Built on the first call and then shared, so the returned reference stays valid for the callers
  // that keep it.
  static PosixFiles files;
  return files;
}

namespace {

std::string systemPath(const QString& path) { return path.toLocal8Bit().toStdString(); }

std::vector<std::string> systemPaths(const QStringList& paths) {
  std::vector<std::string> converted;
  for (const QString& path : paths) converted.push_back(systemPath(path));
  return converted;
}

// The reverse of systemPath, for refusals that come back from the output layer as local 8-bit text
// and may quote a path.
QString fromSystem(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

}  // namespace

void cliError(const QString& message) {
  // Goes to stderr so that results on stdout, such as JSON, stay parseable. The converted bytes
  // are a temporary that lives until the call ends, long enough for fprintf.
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
  // The typed text travels with the value because decimalRoomHint later needs to know whether the
  // user wrote 0x.
  if (std::optional<int> value = readCliNumber(text, low, high)) return CliNumber{*value, text};
  cliError(QStringLiteral("%1 must be a number from %2 to %3 (decimal or 0x-hexadecimal), not '%4'")
               .arg(QString::fromLatin1(name)).arg(low).arg(high).arg(text));
  return std::nullopt;
}

// The remainder keeps the index inside the name table: with 11 levels, 10 gives the last name and
// 11 would wrap to the first.
QString levelLabel(int level) { return QString::fromLatin1(LevelNames[size_t(level) % LevelCount]); }

void warnDamagedRooms(int count, int level) {
  cliError(QStringLiteral("warning: %1 rooms of %2 have data outside the image; their missing cells are drawn as "
                          "tile 0 without objects")
               .arg(count)
               .arg(levelLabel(level)));
}

std::optional<QStringList> parseVerb(QCommandLineParser& parser, const char* verb, const QStringList& arguments,
                                     int positionalCount, const char* usage, int optionalCount) {
  // With this mode "-json" means the option json, not the four short options j, s, o and n.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // "-1" would otherwise be reported as an unknown option "1".
  for (const QString& argument : arguments) {
    // The size test comes first so that a lone "-" is never indexed past its end. The loop looks
    // at option values too, so "-5" is refused wherever it stands.
    if (argument.size() > 1 && argument[0] == QLatin1Char('-') && argument[1].isDigit()) {
      cliError(QStringLiteral("%1: '%2' is not a number it takes: numbers are 0 or more")
                   .arg(QLatin1String(verb), argument));
      return std::nullopt;
    }
  }
  // The parser takes the first element for the program's name and skips it, so one must be put
  // before the real arguments. parse() reports failure by its result, where process() would end
  // the program.
  if (!parser.parse(QStringList{QStringLiteral("tolvane-cli %1").arg(QLatin1String(verb))} + arguments)) {
    cliError(QStringLiteral("%1: %2").arg(QLatin1String(verb), parser.errorText()));
    return std::nullopt;
  }
  QStringList positional = parser.positionalArguments();
  // With positionalCount 3 and optionalCount 1, three or four arguments pass; two or five print
  // the usage.
  if (positional.size() < positionalCount || positional.size() > positionalCount + optionalCount) {
    cliUsage(usage);
    return std::nullopt;
  }
  return positional;
}

bool regularInput(const QString& path) {
  std::optional<FileIdentity> identity = cliFiles().identity(systemPath(path));
  // No identity counts as acceptable here: the open that follows fails and names the cause, which
  // avoids two error lines for one missing file.
  if (!identity || identity->regular) return true;
  cliError(QStringLiteral("'%1' is not a regular file").arg(path));
  return false;
}

std::optional<std::string> openableImage(const QString& path, bool forWriting) {
  if (!regularInput(path)) return std::nullopt;
  std::string image = path.toStdString();
  auto length = imageLength(cliFiles(), image);
  if (!length) {
    cliError(QStringLiteral("cannot open image '%1' for reading").arg(path));
    return std::nullopt;
  }
  // The last record starts LevelCount - 1 strides in, and 60 bytes of it must be present, not a
  // whole stride. An image of exactly this length passes.
  constexpr uint64_t directoryEnd = LevelDirectoryOffset + (LevelCount - 1) * LevelRecordStride + 60;
  if (*length < directoryEnd) {
    cliError(QStringLiteral("image '%1' is %2 bytes long, too short to hold the level directory (needs %3)")
                 .arg(path).arg(*length).arg(directoryEnd));
    return std::nullopt;
  }
  // This is a warning, not a refusal: the path is still returned and the verb goes on reading.
  if (!forWriting && journalPending(cliFiles(), image))
    cliError(QStringLiteral("warning: %1 holds a change of this image that did not finish: what is read may be "
                            "half-written until the editor puts the image back as it was")
                 .arg(QString::fromStdString(journalPathFor(cliFiles(), image))));
  return image;
}

bool claimFromEditors(const QString& path, const QString& refusal, std::optional<ImageClaim>& held) {
  ImageClaimResult claim = ImageClaim::take(cliFiles(), path.toStdString());
  // Only a claim held by another process refuses. Any other outcome returns true, possibly with
  // `held` empty, so a caller must not take true to mean that a claim is held.
  if (claim.status == ImageClaim::Status::ClaimedByOther) {
    cliError(QStringLiteral("%1: an editor (process %2) has it open; close it first").arg(refusal).arg(claim.otherProcess));
    return false;
  }
  held = std::move(claim.claim);
  return true;
}

bool outputAllowed(const QString& out, const QStringList& inputs, bool settingsOfNewImage) {
  OutputPlace place = checkOutput(cliFiles(), systemPath(out), systemPaths(inputs),
                                  settingsOfNewImage ? OutputKind::SettingsOfNewImage : OutputKind::Ordinary);
  if (!place.refusal.empty()) cliError(fromSystem(place.refusal));
  return place.refusal.empty();
}

bool usableInput(const QString& path, const std::optional<FileIdentity>& identity, uint64_t limit) {
  if (!identity) {
    // errno is read here, so the caller must come straight from the failed open or identity call,
    // with nothing between that could overwrite it.
    cliError(QStringLiteral("cannot read '%1': %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return false;
  }
  // Looked at again once open: what was put at the name in between is refused the same way.
  if (!identity->regular) {
    cliError(QStringLiteral("'%1' is not a regular file").arg(path));
    return false;
  }
  // A file of exactly `limit` bytes is accepted.
  if (identity->length > limit) {
    cliError(QStringLiteral("'%1' is %2 bytes long, more than the %3 bytes this command takes")
                 .arg(path).arg(identity->length).arg(limit));
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> readWholeFile(const QString& path, uint64_t limit) {
  if (!regularInput(path)) return std::nullopt;
  std::optional<FileHandle> file = FileHandle::open(cliFiles(), systemPath(path), FileMode::Read);
  // Taken from the open handle, not the path, so the length that sizes the buffer belongs to the
  // file being read. The limit is checked before that buffer is allocated.
  std::optional<FileIdentity> identity = file ? file->identity() : std::nullopt;
  if (!usableInput(path, identity, limit)) return std::nullopt;
  std::vector<uint8_t> bytes(size_t(identity->length));
  std::optional<size_t> read = file->tryReadAt(0, bytes);
  // A short read means the file shrank after its length was taken. Bytes appended in that time go
  // unnoticed, as the buffer holds only the earlier length.
  if (!read || *read != bytes.size()) {
    cliError(QStringLiteral("cannot read '%1': %2")
                 .arg(path, read ? QStringLiteral("it grew shorter while it was read")
                                 : QString::fromLocal8Bit(std::strerror(errno))));
    return std::nullopt;
  }
  return bytes;
}

bool writeWholeFile(const QString& path, std::span<const uint8_t> bytes, const QStringList& inputs,
                    bool settingsOfNewImage) {
  // An empty string means success; otherwise it is the reason, printed as it stands.
  std::string failure = writeOutput(cliFiles(), systemPath(path), bytes, systemPaths(inputs),
                                    settingsOfNewImage ? OutputKind::SettingsOfNewImage : OutputKind::Ordinary);
  if (!failure.empty()) cliError(fromSystem(failure));
  return failure.empty();
}

// The words are matched exactly, case included. "1" shows the first object layer alone and "2" the
// second alone.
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
  // The load reports through flags in the tables, and both must be set: roomCells looks up tile
  // and object pointers alike.
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) {
    cliError(QStringLiteral("the room tables of %1 lie outside the image").arg(levelLabel(level.value)));
    return std::nullopt;
  }
  return tables;
}

std::optional<RoomData> roomCells(const std::string& image, const LevelTables& tables, const CliNumber& room,
                                  const CliNumber& level) {
  // room.value indexes the tables unchecked, so it must already lie in 0 to 255, as parseCliRoom
  // ensures.
  uint32_t tiles = tables.roomTilePointers[room.value], objects = tables.roomObjectPointers[room.value];
  // One missing half is enough to call the room empty. If the user typed 73, the error names room
  // 0x49 and the hint explains that room 0x73 is written 0x73.
  if (tiles == EmptyRoomOffset || objects == EmptyRoomOffset) {
    cliError(QStringLiteral("%1 of %2 is empty: it has no data in the image%3")
                 .arg(roomLabel(room), levelLabel(level.value), decimalRoomHint(room)));
    return std::nullopt;
  }
  RoomData data;
  // Objects are not loaded once tiles fail, so the message gives both offsets without saying which
  // one was at fault.
  if (!loadRoomTiles(cliFiles(), image, tiles, data) || !loadRoomObjects(cliFiles(), image, objects, data)) {
    cliError(QStringLiteral("the data of %1 of %2 lies outside the image (tiles at 0x%3, objects at 0x%4)")
                 .arg(roomLabel(room), levelLabel(level.value)).arg(tiles, 0, 16).arg(objects, 0, 16));
    return std::nullopt;
  }
  return data;
}

bool writeRgb555Png(const QString& path, int width, int height, const std::function<const uint16_t*(int y)>& row,
                    const QStringList& inputs, std::span<const uint16_t> colours) {
  // Encoding finishes before the output is touched, so a picture that cannot be made leaves an
  // existing file as it was.
  auto png = encodeRgb555Png(width, height, row, colours);
  if (!png) {
    cliError(QStringLiteral("cannot make the picture for '%1'").arg(path));
    return false;
  }
  // writeWholeFile has already printed the reason, and the "wrote" line must not appear after a
  // failure.
  if (!writeWholeFile(path, *png, inputs)) return false;
  printWrote(path, QStringLiteral("a %1 x %2 PNG picture").arg(width).arg(height));
  return true;
}

bool writeRgb555Png(const QString& path, std::span<const uint16_t> pixels, int width, int height,
                    const QStringList& inputs) {
  // Rows are packed without padding: at width 256, row 2 starts at element 512. The span must hold
  // width times height pixels, which is not checked here. Widening y first keeps the product from
  // overflowing int.
  return writeRgb555Png(path, width, height, [&](int y) { return pixels.data() + size_t(y) * width; }, inputs);
}

}  // namespace tolvane
