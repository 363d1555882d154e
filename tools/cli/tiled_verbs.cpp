// export-tmx and import-tmx: a whole level to and from the Tiled map editor.
#include <QCommandLineParser>

#include <cstdio>

#include "cli_options.h"
#include "exchange/level_exchange.h"
#include "image_writing.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

const char* const ExportUsage = "export-tmx IMAGE LEVEL OUT.tmx|OUT.tmj [--builtin]";
const char* const ImportUsage = "import-tmx IMAGE LEVEL IN.tmx|IN.tmj [--dry-run] [--prefer image|map]";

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
  ConflictChoice prefer = ConflictChoice::Refuse;  // --prefer image|map: how cells changed on both sides settle
};

std::optional<TiledArguments> tiledArguments(const char* verb, const char* usage, const char* switchName,
                                             const char* switchHelp, const QStringList& arguments,
                                             bool takesPrefer = false) {
  QCommandLineParser parser;
  QCommandLineOption option{QString::fromLatin1(switchName), QString::fromLatin1(switchHelp)};
  parser.addOption(option);
  QCommandLineOption prefer{QStringLiteral("prefer"),
                            QStringLiteral("settle cells changed in both the map and the image: keep the image's or "
                                           "take the map's"),
                            QStringLiteral("image|map")};
  if (takesPrefer) parser.addOption(prefer);
  auto positional = parseVerb(parser, verb, arguments, 3, usage);
  if (!positional) return std::nullopt;
  auto level = parseCliLevel((*positional)[1]);
  if (!level) return std::nullopt;
  TiledArguments given{(*positional)[0].toStdString(), uint8_t(level->value),
                       (*positional)[2].toLocal8Bit().toStdString(), parser.isSet(option)};
  if (takesPrefer && parser.isSet(prefer)) {
    QString side = parser.value(prefer);
    if (side != QStringLiteral("image") && side != QStringLiteral("map")) {
      cliError(QStringLiteral("--prefer takes image or map, not '%1'").arg(side));
      cliError(QStringLiteral("usage: tolvane-cli %1").arg(QString::fromLatin1(usage)));
      return std::nullopt;
    }
    given.prefer = side == QStringLiteral("image") ? ConflictChoice::KeepImage : ConflictChoice::TakeMap;
  }
  return given;
}

}  // namespace

int exportTmxVerb(const QStringList& arguments) {
  auto given = tiledArguments("export-tmx", ExportUsage, "builtin", "the built-in sheets instead of the image's",
                              arguments);
  // TMX for .tmx, Tiled's JSON format for .tmj and .json.
  const QStringList mapSuffixes{QStringLiteral(".tmx"), QStringLiteral(".tmj"), QStringLiteral(".json")};
  if (!given || !outputSuffixWritten(QString::fromLocal8Bit(given->map), mapSuffixes)) return 2;
  if (!regularInput(QString::fromStdString(given->image))) return 1;
  bool fromImage = !given->switched;
  TiledExport result =
      exportLevelToTiled(cliFiles(), given->image, given->level, given->map, SheetSources{fromImage, fromImage, fromImage});
  if (!result.error.empty()) return failed(result.error);
  if (result.damagedRooms) warnDamagedRooms(result.damagedRooms, given->level);
  printLine(exportSummary(result));
  return 0;
}

int importTmxVerb(const QStringList& arguments) {
  auto given =
      tiledArguments("import-tmx", ImportUsage, "dry-run", "only say which rooms would be written", arguments, true);
  if (!given) return 2;
  if (!regularInput(QString::fromStdString(given->image)) || !regularInput(QString::fromLocal8Bit(given->map)))
    return 1;
  const std::string& image = given->image;
  TiledImportPlan plan = planTiledImport(cliFiles(), image, given->level, given->map, given->prefer);
  if (!plan.error.empty()) {
    cliError(QString::fromStdString(plan.error));
    // Each conflict on a line of its own, so that the user finds every cell to settle.
    for (const std::string& line : conflictLines(given->level, plan.conflicts)) cliError(QString::fromStdString(line));
    return 1;
  }
  if (!plan.warning.empty()) cliError(QString::fromStdString("warning: " + plan.warning));
  if (!plan.conflicts.empty())
    cliError(QStringLiteral("%1 cells changed in both the map and the image were settled as --prefer %2 says")
                 .arg(plan.conflicts.size())
                 .arg(given->prefer == ConflictChoice::KeepImage ? QStringLiteral("image") : QStringLiteral("map")));
  std::vector<uint8_t> rooms = plan.rooms();
  bool dryRun = given->switched;
  if (rooms.empty() || dryRun) {
    printLine(importSummary(given->level, rooms, dryRun));
    return 0;
  }
  int status = writeImageGuarded(image, [&](ImageFile& opened) {
    std::string failure = commitTiledImport(opened, plan);
    if (failure.empty()) printLine(importSummary(given->level, rooms, false));
    return failure;
  });
  // The map's cells are the image's now: the next import of the map merges over them.
  if (status == 0) {
    std::string failure = renewMapBase(cliFiles(), *plan.renewal);
    if (!failure.empty())
      cliError(QString::fromStdString("warning: " + failure + "; a later import of the map takes the export as "
                                      "its base, so cells edited in the image since this import may conflict"));
  }
  return status;
}

}  // namespace tolvane
