#include "shell/level/tiled_commands.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "exchange/level_exchange.h"
#include "rom/file_handle.h"
#include "shell/level/level_navigation.h"
#include "shell/editing/level_edits.h"
#include "shell/session/image_session.h"
#include "shell/level/room_saving.h"

namespace tolvane {

namespace {

// The one-line texts of the exchange, which the command line prints as they are, begin a box's sentence.
std::string sentence(const std::string& line) {
  std::string text = line;
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  if (text.empty() || text.back() != '.') text += '.';
  return text;
}

void tell(Editor& editor, const std::string& line, bool failed) {
  std::string text = sentence(line);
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

// At most this many conflicting cells are listed in the box; the command line lists them all.
constexpr size_t ListedConflicts = 8;

// The cells changed on both sides, one a line, and the choice the user has.
std::string conflictQuestion(const Editor& editor, const TiledImportPlan& plan) {
  size_t count = plan.conflicts.size();
  std::string text = std::to_string(count) + (count == 1 ? " cell" : " cells") +
                     " changed both in the map and in the image since the export, each differently:";
  std::vector<std::string> lines = conflictLines(editor.state.currentLevel, plan.conflicts);
  for (size_t i = 0; i < lines.size() && i < ListedConflicts; ++i) text += "\n" + lines[i];
  if (lines.size() > ListedConflicts)
    text += "\nand " + std::to_string(lines.size() - ListedConflicts) +
            " more (tolvane-cli import-tmx --dry-run lists them all)";
  return text + ".\nKeep the image's cells there, or take the map's?";
}

// The plan's refusal, with its conflicting cells listed one a line, or empty.
std::string conflictsText(const Editor& editor, const TiledImportPlan& plan) {
  if (plan.error.empty() || plan.conflicts.empty()) return plan.error;
  std::string text = plan.error + ":";
  std::vector<std::string> lines = conflictLines(editor.state.currentLevel, plan.conflicts);
  for (size_t i = 0; i < lines.size() && i < ListedConflicts; ++i) text += "\n" + lines[i];
  if (lines.size() > ListedConflicts)
    text += "\nand " + std::to_string(lines.size() - ListedConflicts) +
            " more (tolvane-cli import-tmx --dry-run lists them all)";
  return text;
}

// A map that cannot tell its edits from the image's is imported only when the user says so.
bool importAnyway(Editor& editor, const std::string& warning) {
  return editor.platform->askYesNo(WindowId::Main, sentence(warning) + "\nImport it anyway?", "Warning") ==
         Answer::Yes;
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
  // As when the editor leaves the level: the map is merged with the level as the image holds it, so unsaved work
  // is saved or dropped first.
  if (!promptSaveRoomAndLevel(editor)) return;
  reloadLevel(editor);  // what the user chose not to save goes
  TiledImportPlan plan = planTiledImport(*editor.files, state.romPath, state.currentLevel, *chosen);
  if (!plan.conflicts.empty()) {
    // Cells changed on both sides: the user settles them, or nothing is imported.
    std::optional<size_t> settled = editor.platform->askChoice(
        WindowId::Main, conflictQuestion(editor, plan), "Message",
        {"&Keep the Image's Cells", "&Take the Map's Cells"});
    if (!settled) return;
    plan = planTiledImport(*editor.files, state.romPath, state.currentLevel, *chosen,
                           *settled == 0 ? ConflictChoice::KeepImage : ConflictChoice::TakeMap);
  }
  std::string outcome = conflictsText(editor, plan);
  std::vector<uint8_t> rooms = plan.rooms();
  if (outcome.empty() && !rooms.empty() && !plan.warning.empty() && !importAnyway(editor, plan.warning)) return;
  if (!outcome.empty()) return tell(editor, outcome, true);
  // The map's rooms become unsaved work of the level, as painting does: one undo step, written by Save All.
  LevelChangeSet changes;
  for (const RoomWrite& write : plan.grid.writes) changes.rooms.push_back({write.room, write.cells});
  if (applyLevelChanges(editor, "Import from Tiled", changes)) editor.importedMap = plan.renewal;
  outcome = importSummary(state.currentLevel, rooms, false);
  if (!rooms.empty())
    outcome = "imported" + outcome.substr(outcome.find(' ')) + "; Save All (Ctrl+S) writes them, Undo takes them back";
  tell(editor, outcome, false);
}

}  // namespace tolvane
