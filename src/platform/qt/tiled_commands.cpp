#include "platform/qt/tiled_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <string>

#include "exchange/level_exchange.h"
#include "resources/menu_resource.h"
#include "shell/commands.h"
#include "shell/room_saving.h"

namespace tolvane {

namespace {

// The one-line texts of the exchange, which the command line prints as they are, begin a box's sentence.
void tell(Editor& editor, const QString& line, bool failed) {
  QString text = line.left(1).toUpper() + line.mid(1);
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  editor.platform->showMessage(WindowId::Main, text.toStdString(), failed ? "Error" : "Message",
                               failed ? Icon::Error : Icon::None);
}

// A path from the file dialog, in Qt's terms.
QString fromLocal(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

void exportLevel(Editor& editor) {
  const EditorState& state = editor.state;
  QFileInfo image(fromLocal(state.romPath));
  QString suggested = image.absoluteDir().filePath(
      QStringLiteral("%1-level%2.tmx").arg(image.completeBaseName()).arg(state.currentLevel));
  std::optional<std::string> chosen = editor.platform->askFilePath(
      WindowId::Main, FileChoice::Save, "Export Level to Tiled", QFile::encodeName(suggested).toStdString());
  if (!chosen) return;
  QString path = fromLocal(*chosen);
  // The sheets beside the map are the ones the editor shows.
  const OptionFlags& options = state.options;
  SheetSources sheets{options.isOne(OptionFlags::tilesFromImage), options.isOne(OptionFlags::objects1FromImage),
                      options.isOne(OptionFlags::objects2FromImage)};
  TiledExport result = exportLevelToTiled(state.romPath, state.currentLevel, path, sheets);
  if (!result.error.isEmpty()) return tell(editor, result.error, true);
  QString summary = exportSummary(result);
  if (result.damagedRooms)
    summary += QStringLiteral(".\n%1 rooms have data outside the image; their missing cells are exported as tile 0 "
                              "without objects")
                   .arg(result.damagedRooms);
  tell(editor, summary, false);
}

void importLevel(Editor& editor) {
  const EditorState& state = editor.state;
  std::optional<std::string> chosen =
      editor.platform->askFilePath(WindowId::Main, FileChoice::Open, "Import Level from Tiled", state.romPath);
  if (!chosen) return;
  QString path = fromLocal(*chosen);
  // As when the editor leaves the level: the import rewrites rooms, the current one among them, and the level's
  // tables are read again afterwards.
  if (!promptSaveIfChanged(editor) || !promptSaveLevelIfChanged(editor)) return;
  TiledImportPlan plan = planTiledImport(state.romPath, state.currentLevel, path);
  QString outcome = plan.error;
  bool failed = !outcome.isEmpty();
  std::vector<uint8_t> rooms = plan.rooms();
  if (!failed && !rooms.empty()) {
    if (!backUpBeforeFirstWrite(editor, WindowId::Main)) return reloadLevel(editor);
    outcome = commitTiledImport(state.romPath, plan);
    failed = !outcome.isEmpty();
  }
  if (!failed) outcome = importSummary(state.currentLevel, rooms, false);
  // The views show what the image now holds while the box is open; edits the user chose not to save go too.
  reloadLevel(editor);
  tell(editor, outcome, failed);
}

}  // namespace

bool runTiledCommand(Editor& editor, int commandId) {
  if (commandId == CommandExportToTiled)
    exportLevel(editor);
  else if (commandId == CommandImportFromTiled)
    importLevel(editor);
  else
    return false;
  return true;
}

}  // namespace tolvane
