// export-tmx and import-tmx: a whole level to and from the Tiled map editor.
#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

#include "cli_options.h"
#include "exchange/level_exchange.h"
#include "rom/image_journal.h"
#include "rom/image_file.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

const char* const ExportUsage = "export-tmx IMAGE LEVEL OUT.tmx [--builtin]";
const char* const ImportUsage = "import-tmx IMAGE LEVEL IN.tmx|IN.tmj [--dry-run]";

// The exchange's lines are UTF-8, as QString::fromStdString reads them.
void printLine(const std::string& line) { std::printf("%s\n", QString::fromStdString(line).toLocal8Bit().constData()); }

// A failure at run time (as opposed to a wrong argument): one line on stderr, status 1.
int failed(const QString& reason) {
  cliError(reason);
  return 1;
}
int failed(const std::string& reason) { return failed(QString::fromStdString(reason)); }

// What both verbs take: IMAGE LEVEL MAP and one switch; nothing (after an error line) when misused.
struct TiledArguments {
  std::string image;
  uint8_t level = 0;
  std::string map;  // the system's bytes
  bool switched = false;
};

std::optional<TiledArguments> tiledArguments(const char* verb, const char* usage, const char* switchName,
                                             const char* switchHelp, const QStringList& arguments) {
  QCommandLineParser parser;
  QCommandLineOption option{QString::fromLatin1(switchName), QString::fromLatin1(switchHelp)};
  parser.addOption(option);
  auto positional = parseVerb(parser, verb, arguments, 3, usage);
  if (!positional) return std::nullopt;
  auto level = parseCliNumber((*positional)[1], 0, LevelCount - 1, "LEVEL");
  if (!level) return std::nullopt;
  return TiledArguments{(*positional)[0].toStdString(), uint8_t(level->value),
                        QFile::encodeName((*positional)[2]).toStdString(), parser.isSet(option)};
}

}  // namespace

int exportTmxVerb(const QStringList& arguments) {
  auto given = tiledArguments("export-tmx", ExportUsage, "builtin", "the built-in sheets instead of the image's",
                              arguments);
  if (!given) return 2;
  bool fromImage = !given->switched;
  TiledExport result =
      exportLevelToTiled(cliFiles(), given->image, given->level, given->map, SheetSources{fromImage, fromImage, fromImage});
  if (!result.error.empty()) return failed(result.error);
  if (result.damagedRooms) warnDamagedRooms(result.damagedRooms, QString::number(given->level));
  printLine(exportSummary(result));
  return 0;
}

int importTmxVerb(const QStringList& arguments) {
  auto given = tiledArguments("import-tmx", ImportUsage, "dry-run", "only say which rooms would be written", arguments);
  if (!given) return 2;
  const std::string& image = given->image;
  TiledImportPlan plan = planTiledImport(cliFiles(), image, given->level, given->map);
  if (!plan.error.empty()) return failed(plan.error);
  std::vector<uint8_t> rooms = plan.rooms();
  bool dryRun = given->switched;
  if (rooms.empty() || dryRun) {
    printLine(importSummary(given->level, rooms, dryRun));
    return 0;
  }
  // An editor that has the image open would write its own tables over the imported rooms: held for the write.
  std::optional<ImageClaim> claim;
  if (!claimFromEditors(QString::fromStdString(image), QStringLiteral("the image was not changed"), claim))
    return FailureStatus;
  // A change that did not finish is rolled back by the editor at its start; a backup now would put the
  // half-written image over the good copy, and the import's own journal could not be written.
  if (journalPending(cliFiles(), image))
    return failed(QStringLiteral("the image was not changed: %1 holds a change of it that did not finish; open the "
                                 "image in the editor first, which puts it back as it was (or sets the journal aside when "
                                 "it cannot be trusted)")
                      .arg(QString::fromStdString(journalPathFor(cliFiles(), image))));
  BackupStatus backup = backupImage(cliFiles(), image);
  if (backup != BackupStatus::Done)
    return failed(QStringLiteral("the image was not changed: no backup could be made before writing (%1)")
                      .arg(backup == BackupStatus::CopyFailed
                               ? QStringLiteral("it could not be copied to %1")
                                     .arg(QString::fromStdString(backupPathFor(image)))
                               : QStringLiteral("the copy could not be put in place of %1")
                                     .arg(QString::fromStdString(backupPathFor(image)))));
  std::optional<ImageFile> opened = ImageFile::open(cliFiles(), image);
  if (!opened) return failed(QStringLiteral("cannot open image '%1' for writing").arg(QString::fromStdString(image)));
  std::string failure = commitTiledImport(*opened, plan);
  if (!opened->close() && failure.empty()) failure = "the image could not be closed after writing";
  if (!failure.empty()) return failed(failure);
  printLine(importSummary(given->level, rooms, false));
  return 0;
}

}  // namespace tolvane
