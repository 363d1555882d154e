// diff OLD NEW [--json]: what differs between two images, room by room, with cmp's exit statuses.
// diff-image OLD NEW LEVEL OUT.png: NEW's level as level-image draws it, the changed cells framed and the
// unchanged rooms dimmed.
#include <QCommandLineParser>

#include <cerrno>
#include <memory>

#include "analysis/image_diff.h"
#include "cli_options.h"
#include "difference_output.h"
#include "graphics/difference_marks.h"
#include "level_picture.h"
#include "patch/patch_format.h"

namespace tolvane {

namespace {

constexpr const char* DiffUsage = "diff OLD NEW [--json]";
constexpr const char* DiffImageUsage = "diff-image OLD NEW LEVEL OUT.png";

// cmp's statuses: the same bytes, bytes that differ, and trouble (wrong arguments, a file that cannot be read).
constexpr int SameStatus = 0, DifferStatus = 1, TroubleStatus = 2;

struct ImagePair {
  std::vector<uint8_t> old, now;
};

// Both files whole in memory, or nothing (with the error naming the file).
std::optional<ImagePair> readPair(const QString& oldPath, const QString& newPath) {
  auto old = readWholeFile(oldPath, MaxPatchImageSize);
  auto now = old ? readWholeFile(newPath, MaxPatchImageSize) : std::nullopt;
  if (!now) return std::nullopt;
  return ImagePair{std::move(*old), std::move(*now)};
}

// The level's changes between the two images, each read through its own directory and tables.
LevelChanges levelChanges(const ImagePair& images, uint8_t level, const LevelTables& newTables) {
  MemoryImage oldSource(images.old);
  LevelTables oldTables;
  loadLevelTables(oldSource, loadLevelDirectory(oldSource).levels[level], oldTables);
  return compareLevel(level, {&oldTables, images.old}, {&newTables, images.now});
}

// A file that diff compares, opened for reading (a reader's lock, as every read of an image takes); nothing, with
// the error naming it, as readWholeFile refuses it: not a regular file, not to be opened, longer than diff takes.
std::optional<ImageFile> openCompared(const QString& path) {
  if (!regularInput(path)) return std::nullopt;
  std::optional<ImageFile> file = ImageFile::open(cliFiles(), path.toLocal8Bit().toStdString(), ImageAccess::ReadOnly);
  if (!usableInput(path, file ? file->identity() : std::nullopt, MaxPatchImageSize)) return std::nullopt;
  return file;
}

}  // namespace

int diffVerb(const QStringList& arguments) {
  auto paths = parseComparisonVerb("diff", arguments, DiffUsage);
  if (!paths) return TroubleStatus;
  // Compared piece by piece, without holding either file whole.
  std::optional<ImageFile> old = openCompared(paths->first);
  std::optional<ImageFile> now = old ? openCompared(paths->second) : std::nullopt;
  if (!now) return TroubleStatus;
  PiecewiseComparison compared = compareImagesInPieces(*old, *now);
  if (compared.read != ComparisonRead::Done) {
    cliError(QStringLiteral("cannot read '%1' to its end: a read failed or the file was cut meanwhile")
                 .arg(compared.read == ComparisonRead::OldUnreadable ? paths->first : paths->second));
    return TroubleStatus;
  }
  printDifferences(compared.comparison, paths->json, "");
  return compared.comparison.sameBytes ? SameStatus : DifferStatus;
}

int diffImageVerb(const QStringList& arguments) {
  QCommandLineParser parser;
  auto positional = parseVerb(parser, "diff-image", arguments, 4, DiffImageUsage);
  auto level = positional ? parseCliLevel((*positional)[2]) : std::nullopt;
  if (!level) return MisuseStatus;
  const QString &oldPath = (*positional)[0], &newPath = (*positional)[1], &out = (*positional)[3];
  if (!outputAllowed(out, {oldPath, newPath})) return FailureStatus;
  auto images = readPair(oldPath, newPath);
  if (!images) return FailureStatus;
  MemoryImage image(images->now);
  LevelRecord record = loadLevelDirectory(image).levels[level->value];
  LevelTables tables;
  if (!loadLevelTables(image, record, tables)) {
    cliError(QStringLiteral("the room tables of %1 lie outside the image '%2'").arg(levelLabel(level->value), newPath));
    return FailureStatus;
  }
  uint8_t levelNumber = uint8_t(level->value);
  LevelChanges changes = levelChanges(*images, levelNumber, tables);
  std::bitset<256> changed = changes.changedRooms();
  auto mark = [&](uint8_t room, uint16_t* pixels) {
    std::span<uint16_t> view(pixels, size_t(RoomViewWidth) * RoomViewHeight);
    if (!changed[room]) return dimRoomView(view);
    if (const RoomChanges* cells = changes.room(room)) {
      std::bitset<256> framed = cells->cells();
      for (int cell = 0; cell < RoomViewCells; ++cell)
        if (framed[cell]) frameRoomViewCell(view, cell);
    }
  };
  auto views = std::make_unique<Views>();
  rebuildSheets(*views, image, record, levelNumber, SheetSources{true, true, true});
  return writeLevelPicture(out, {oldPath, newPath}, image, *views, tables, *level, Layers{}, mark) ? 0 : FailureStatus;
}

}  // namespace tolvane
