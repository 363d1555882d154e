#include "shell/level/level_replace.h"

#include <optional>
#include <string>

#include "analysis/replace_plan.h"
#include "shell/level/level_navigation.h"
#include "shell/session/image_session.h"
#include "shell/level/room_saving.h"

namespace tolvane {

namespace {

void tell(Editor& editor, std::string text, bool failed) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  if (text.empty() || text.back() != '.') text += '.';
  editor.platform->showMessage(WindowId::Main, text, failed ? "Error" : "Message", failed ? Icon::Error : Icon::None);
}

// The replace as the user asked for it: the layer and both codes, or nothing (after a box) when a code is not one.
struct Asked {
  CodeLayer layer;
  uint8_t oldCode;
  uint8_t newCode;
};

std::optional<Asked> askCodes(Editor& editor) {
  const EditorState& state = editor.state;
  ReplaceFields suggested;
  suggested.layer = state.selectionMode <= SelectionMode::Object2 ? state.selectionMode : SelectionMode::Tile;
  suggested.oldCode = hexText(suggested.layer == SelectionMode::Tile ? state.selectedTile : state.selectedObject, 2);
  std::optional<ReplaceFields> given = editor.platform->askReplaceCodes(WindowId::Main, suggested);
  if (!given) return std::nullopt;
  std::optional<uint8_t> oldCode = parseCodeText(given->oldCode), newCode = parseCodeText(given->newCode);
  if (!oldCode || !newCode || given->layer > SelectionMode::Object2) {
    tell(editor, "OLD and NEW must each be a code of one or two hexadecimal digits (00 to FF), as the sheets show it",
         true);
    return std::nullopt;
  }
  if (*oldCode == *newCode) {
    tell(editor, "OLD and NEW are the same code; nothing would change", false);
    return std::nullopt;
  }
  return Asked{CodeLayer(given->layer), *oldCode, *newCode};
}

// The replace planned on the level as an image holds it.
ReplacePlan planned(ImageSource& image, uint8_t level, const Asked& asked) {
  return planReplace(scanLevels(image, level), asked.layer, asked.oldCode, asked.newCode);
}

}  // namespace

void replaceInLevelCommand(Editor& editor) {
  std::optional<Asked> asked = askCodes(editor);
  if (!asked) return;
  // As the import does: the replace rewrites rooms, the current one among them, and the level is read again.
  if (!promptSaveRoomAndLevel(editor)) return;
  const EditorState& state = editor.state;
  uint8_t level = state.currentLevel;
  ReplacePlan plan = readingImage(*editor.files, state.romPath,
                                  [&](ImageSource& image) { return planned(image, level, *asked); });
  if (plan.extents.empty()) {
    tell(editor, "No room of " + levelName(level) + " holds " + codeText(asked->layer, asked->oldCode) +
                     "; nothing was written", false);
    return reloadLevel(editor);
  }
  size_t refused = 0;
  std::optional<ImageStatus> status = writeThroughGate(editor, WindowId::Main, [&](ImageFile& image) {
    // Planned again on the image as the gate holds it, so that what is written is what it holds now.
    plan = planned(image, level, *asked);
    return plan.extents.empty() ? ImageStatus::Done : writeReplace(image, plan, &refused);
  });
  if (!status) return reloadLevel(editor);
  if (*status == ImageStatus::Done && !plan.extents.empty())
    tell(editor, replaceSummary(plan), false);
  else
    tell(editor, "The image was not changed: " + replaceRefusal(plan, *status, refused), true);
  reloadLevel(editor);
}

}  // namespace tolvane
