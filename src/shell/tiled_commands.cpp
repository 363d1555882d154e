#include "shell/tiled_commands.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "exchange/level_exchange.h"
#include "rom/file_handle.h"
#include "shell/commands.h"
#include "shell/image_session.h"
#include "shell/room_saving.h"

namespace tolvane {

namespace {

// The one-line texts of the exchange, which the command line prints as they are, begin a box's sentence.
void tell(Editor& editor, const std::string& line, bool failed) {
  std::string text = line;
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  if (text.empty() || text.back() != '.') text += '.';
  editor.platform->showMessage(WindowId::Main, text, failed ? "Error" : "Message", failed ? Icon::Error : Icon::None);
}

// IMAGE-levelN.tmx in the image's folder: the image's name without its last extension.
std::string suggestedMapPath(Editor& editor) {
  const EditorState& state = editor.state;
  std::string folder = folderOf(state.romPath);
  if (folder.empty() || folder[0] != '/') folder = editor.files->canonicalPath(folder).value_or(folder);
  std::string name = fileNameOf(state.romPath);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return (folder == "/" ? "" : folder) + "/" + name + "-level" + std::to_string(state.currentLevel) + ".tmx";
}

// Why a write the gate let through wrote nothing, in the exchange's words; empty when `write` ran.
std::string notWritten(ImageStatus status, const std::string& imagePath) {
  if (status == ImageStatus::OpenFailed) return "cannot open image '" + imagePath + "' for writing";
  if (status == ImageStatus::JournalPending)
    return "the journal of an unfinished earlier change still lies beside the image; the editor rolls it back, or sets "
           "it aside when it cannot be trusted, when it next starts";
  return "";
}

}  // namespace

void exportLevelToTiledCommand(Editor& editor) {
  const EditorState& state = editor.state;
  std::optional<std::string> chosen =
      editor.platform->askFilePath(WindowId::Main, FileChoice::Save, "Export Level to Tiled", suggestedMapPath(editor));
  if (!chosen) return;
  // The sheets beside the map are the ones the editor shows.
  const OptionFlags& options = state.options;
  SheetSources sheets{options.isOne(OptionFlags::tilesFromImage), options.isOne(OptionFlags::objects1FromImage),
                      options.isOne(OptionFlags::objects2FromImage)};
  TiledExport result = exportLevelToTiled(*editor.files, state.romPath, state.currentLevel, *chosen, sheets);
  if (!result.error.empty()) return tell(editor, result.error, true);
  std::string summary = exportSummary(result);
  if (result.damagedRooms)
    summary += ".\n" + std::to_string(result.damagedRooms) +
               " rooms have data outside the image; their missing cells are exported as tile 0 without objects";
  tell(editor, summary, false);
}

void importLevelFromTiledCommand(Editor& editor) {
  const EditorState& state = editor.state;
  std::optional<std::string> chosen =
      editor.platform->askFilePath(WindowId::Main, FileChoice::Open, "Import Level from Tiled", state.romPath);
  if (!chosen) return;
  // As when the editor leaves the level: the import rewrites rooms, the current one among them, and the level's
  // tables are read again afterwards.
  if (!promptSaveIfChanged(editor) || !promptSaveLevelIfChanged(editor)) return;
  TiledImportPlan plan = planTiledImport(*editor.files, state.romPath, state.currentLevel, *chosen);
  std::string outcome = plan.error;
  std::vector<uint8_t> rooms = plan.rooms();
  if (outcome.empty() && !rooms.empty()) {
    std::optional<ImageStatus> status = writeThroughGate(editor, WindowId::Main, [&](ImageFile& image) {
      outcome = commitTiledImport(image, plan);
      return outcome.empty() ? ImageStatus::Done : ImageStatus::WriteFailed;
    });
    if (!status) return reloadLevel(editor);
    if (outcome.empty()) outcome = notWritten(*status, state.romPath);
  }
  bool failed = !outcome.empty();
  if (!failed) outcome = importSummary(state.currentLevel, rooms, false);
  // The views show what the image now holds while the box is open; edits the user chose not to save go too.
  reloadLevel(editor);
  tell(editor, outcome, failed);
}

}  // namespace tolvane
