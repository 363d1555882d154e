#include "shell/image_opening.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/level/image_compare.h"
#include "shell/session/recovery.h"
#include "shell/session/image_session.h"
#include "shell/level/room_saving.h"
#include "shell/session/settings_file.h"
#include "shell/start_up.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

// What stays as the user arranged it when another image is opened: the windows' places, sizes and visibility.
struct WindowArrangement {
  std::array<uint32_t, 7> positions;
  std::array<uint32_t, 7> sizes;
  std::array<uint8_t, 7> hidden;
  uint8_t objectSelection2Hidden;
};

WindowArrangement arrangementOf(const EditorState& state) {
  return {state.windowPositions, state.windowSizes, state.windowHidden,
          state.options[OptionFlags::objectSelection2Hidden]};
}

void restoreArrangement(EditorState& state, const WindowArrangement& kept) {
  state.windowPositions = kept.positions;
  state.windowSizes = kept.sizes;
  state.windowHidden = kept.hidden;
  state.options[OptionFlags::objectSelection2Hidden] = kept.objectSelection2Hidden;
}

// The editor's hold on its old image ends (its claim goes with the new one taken), and everything it knew of
// that image with it: the room buffer, the undo history, the backup made, the freed rooms, the found rooms.
void takeUpImage(Editor& editor, const std::string& path, ImageClaimResult claim) {
  WindowArrangement kept = arrangementOf(editor.state);
  editor.state = EditorState{};
  editor.state.romPath = path;
  editor.claim = std::move(claim.claim);
  editor.readOnly = claim.status == ImageClaim::Status::ClaimedByOther;
  editor.otherEditor = claim.otherProcess;
  editor.buffer = RoomBuffer{};
  editor.imageBackedUp = false;
  editor.roomUnread = false;
  editor.lists = RoomListState{};
  editor.sharedNotice = SharedDataNotice{};
  editor.importedMap.reset();  // an import into the old image renews no map's base from the new one
  // The new image's record is its own.
  RecoveryKeeping fresh;
  fresh.folder = editor.recovery.folder;
  fresh.offBecause = editor.recovery.offBecause;
  editor.recovery = std::move(fresh);
  startImageSession(editor);
  std::optional<RecoveryRecord> recovered = offerRecoveredWork(editor);
  warnAboutImageLength(editor);
  readSettings(editor);
  restoreArrangement(editor.state, kept);
  if (recovered) {
    editor.state.currentLevel = recovered->level;
    editor.state.currentRoom = recovered->room;
  }
  editor.state.rebuildGraphics = 1;
  refreshMenuChecks(editor);
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  editor.directory = loadLevelDirectory(*editor.files, path);
  clearHistory(editor);
  showCurrentLevel(editor);
  if (recovered) {
    restoreRecoveredWork(editor, *recovered);
    refreshViews(editor);
  }
}

}  // namespace

bool openAnotherImage(Editor& editor, const std::string& path) {
  Platform& platform = *editor.platform;
  if (auto refusal = imagePathRefusal(*editor.files, path)) {
    platform.showMessage(WindowId::Main, *refusal, "Error", Icon::Error);
    return false;
  }
  if (!mayCloseEditor(editor)) return false;
  // The same file again keeps the claim this editor holds on it (a second claim would find it taken).
  std::optional<ImageClaimResult> claim;
  if (editor.claim && editor.claim->covers(path))
    claim = ImageClaimResult{ImageClaim::Status::Claimed, std::move(editor.claim), 0};
  else
    claim = claimAnotherImage(editor, path);
  if (!claim) return false;
  // As at a close the user agreed to: what was unsaved has been saved or dropped.
  removeRecoveryRecord(editor);
  turnCompareOff(editor);  // the comparison was of the image left
  writeSettings(editor);
  takeUpImage(editor, path, std::move(*claim));
  rememberCurrentImage(editor);
  return true;
}

void openImageCommand(Editor& editor) {
  std::optional<std::string> chosen =
      editor.platform->askFilePath(WindowId::Main, FileChoice::Open, "Open Image", editor.state.romPath);
  if (chosen) openAnotherImage(editor, *chosen);
}

void openRecentCommand(Editor& editor, size_t index) {
  std::vector<std::string> recent = editor.platform->recentImages();
  if (index < recent.size()) openAnotherImage(editor, recent[index]);
}

void rememberCurrentImage(Editor& editor) {
  // The recent list names each image once, whatever folder it was opened from.
  FileSystem& files = *editor.files;
  std::string current = files.absolutePath(editor.state.romPath);
  std::vector<std::string> recent{current};
  for (const std::string& path : editor.platform->recentImages())
    if (recent.size() < RecentImageCount && files.absolutePath(path) != current) recent.push_back(path);
  editor.platform->setRecentImages(recent);
  showRecentImages(editor);
}

void showRecentImages(Editor& editor) {
  std::vector<std::string> recent = editor.platform->recentImages();
  for (size_t i = 0; i < RecentImageCount; ++i) {
    CommandId command = CommandId::OpenRecentFirst + int(i);
    // "&1 /home/user/demo.bin": the number picks the item from the keyboard; an item without an image is not shown.
    std::string text;
    if (i < recent.size()) {
      text = "&" + std::to_string(i + 1) + " ";
      for (char c : recent[i]) text += c == '&' ? std::string("&&") : std::string(1, c);  // not a mnemonic
    }
    editor.platform->setMenuItem(command, text, true);
  }
}

}  // namespace tolvane
