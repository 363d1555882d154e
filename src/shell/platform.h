#pragma once
// What the editor's behaviour asks of a window system, and nothing more. The Qt layer implements it for the
// desktop; tests implement it with a recording platform that answers questions from a script.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/views.h"
#include "shell/editing/tool_state.h"

#include "resources/ui_resources.h"

namespace tolvane {

// The six windows and the three dialogs; owners of message boxes and targets of titles.
enum class WindowId {
  None,  // no owner: boxes shown before the main window exists
  Main,
  MapData,
  TileSelection,
  ObjectSelection,
  ObjectSelection2,
  RoomSelection,
  OpenFileDialog,
  RoomPropertiesDialog,
  CreateRoomDialog,
};

enum class DialogId { OpenFile = 5000, RoomProperties = 700, CreateRoom = 800 };

enum class Icon { None, Information, Warning, Error };

enum class Answer { Yes, No, Cancel };

// The parts of the main window's status bar, left to right.
enum class StatusPart {
  Place,      // the level and room, and whether the room has data of its own
  Pointer,    // what lies under the pointer in a tool window
  Selection,  // what a paint step writes
  Tool,       // the editing tool in use, and what its last command said
  Message,    // what the last command did, for a while, over the place text (empty: none)
};

// The system clipboard as the editor writes and reads it: a block of cells in the editor's own form (kept under
// a MIME type of its own) and as plain text; either may be empty.
struct ClipboardContent {
  std::string cells;
  std::string text;
  bool operator==(const ClipboardContent&) const = default;
};

// A file dialog's kind: choose an existing file to read, or a file to write (asking before one is replaced).
enum class FileChoice { Open, Save };

// The two small non-modal windows that list rooms: Edit > Find... (with its search fields above the list) and
// Level > Check Level.... Choosing an entry goes to its room.
enum class RoomListWindow { Find, CheckLevel };

struct RoomListEntry {
  std::string text;
  uint8_t level = 0;
  uint8_t room = 0;
  bool operator==(const RoomListEntry&) const = default;
};

// What the Find window searches for: the layer (0 tiles, 1 objects 1, 2 objects 2), the code as typed, and
// whether every level or only the current one.
struct FindFields {
  uint8_t layer = 0;
  std::string code;
  bool allLevels = false;
  bool operator==(const FindFields&) const = default;
};

// What Replace in Level... asks for: the layer (numbered as in FindFields) and the two codes as typed.
struct ReplaceFields {
  uint8_t layer = 0;
  std::string oldCode;
  std::string newCode;
  bool operator==(const ReplaceFields&) const = default;
};

// The frame metrics that window positions are packed with.
struct FrameMetrics {
  int dialogFrameWidth = 0;
  int dialogFrameHeight = 0;
  int captionHeight = 0;
};

// The small list beside the windows that names the changed rooms of a comparison; choosing its entry i goes to
// that room (compareListChosen), closing it ends the comparison (turnCompareOff).
struct ComparisonList {
  std::string title;
  std::vector<std::string> rooms;
  std::string note;  // under the list: how many rooms differ
};

// The play-test's settings (Options > Play-test Settings...), as the user gave them: the program (a path, or a
// name looked up on PATH), its arguments (empty: "%f"), an IPS patch for the copy (empty: none) and the folder it
// runs in (empty: the image's folder).
struct PlayTestSettings {
  std::string program;
  std::string arguments;
  std::string patch;
  std::string folder;
  bool operator==(const PlayTestSettings&) const = default;
};

class Platform {
public:
  virtual ~Platform() = default;

  // A modal box with one OK button.
  virtual void showMessage(WindowId owner, const std::string& text, const std::string& caption, Icon icon) = 0;
  // A modal question with Yes and No.
  virtual Answer askYesNo(WindowId owner, const std::string& text, const std::string& caption) = 0;
  // A modal file dialog that opens at `suggested` (a file, or for Open the folder it lies in); the path chosen,
  // or nothing when the user cancelled.
  virtual std::optional<std::string> askFilePath(WindowId owner, FileChoice choice, const std::string& caption,
                                                 const std::string& suggested) = 0;
  // A modal question with Yes, No and Cancel; Escape and the box's close button answer Cancel.
  virtual Answer askYesNoCancel(WindowId owner, const std::string& text, const std::string& caption) = 0;
  // A modal question with buttons of its own (their texts, with mnemonics) and Cancel: the index of the button
  // pressed, nothing for Cancel (also Escape and the box's close button).
  virtual std::optional<size_t> askChoice(WindowId owner, const std::string& text, const std::string& caption,
                                          const std::vector<std::string>& buttons) {
    (void)owner, (void)text, (void)caption, (void)buttons;
    return std::nullopt;
  }
  // A modal question for a replace: the layer and the codes, starting from `suggested`; what the user gave, or
  // nothing when they cancelled.
  virtual std::optional<ReplaceFields> askReplaceCodes(WindowId owner, const ReplaceFields& suggested) = 0;

  virtual void setWindowTitle(WindowId window, const std::string& title) = 0;
  virtual void setMenuCheck(CommandId commandId, bool checked) = 0;
  // A menu item's text (with its mnemonic and key hint) and whether it can be chosen.
  virtual void setMenuItem(CommandId commandId, const std::string& text, bool enabled) = 0;
  virtual void showStatus(StatusPart part, const std::string& text) = 0;
  virtual void showToolWindow(WindowId window, bool visible) = 0;

  // Windows are made at start-up at their packed positions (x low 16 bits, y high 16 bits); the main window with
  // its packed client size (width low, height high), or the default size when that one is zero, tiny or does
  // not fit the screen.
  virtual void createMainWindow(uint32_t packedPosition, uint32_t packedClientSize) = 0;
  virtual void createToolWindow(WindowId window, uint32_t packedPosition) = 0;
  // Runs the event loop until the close request has been handled; returns the exit code.
  virtual int runMessageLoop() = 0;
  // Asks the main window to close (the loop then ends).
  virtual void postClose() = 0;

  // The composed pictures were brought up to date: show the ones that changed (a window whose own marks over its
  // picture changed shows them too).
  virtual void repaintViews(const ViewChanges& changes) = 0;
  // Only cells of Map Data's picture changed (a paint step), and every picture of the level was told of them by
  // levelCellsChanged: Map Data shows the area; nothing else follows.
  virtual void repaintRoomView(const PictureArea& area) { repaintViews(ViewChanges{area}); }
  // Cells of a room of the current level changed in memory (painting, a paste, undo, a change set): `cells`
  // are the room view's cells (16 x 11) that a picture of the level shows anew; nothing else needs drawing.
  virtual void levelCellsChanged(uint8_t room, const CellRect& cells) { (void)room, (void)cells; }
  // The set of rooms holding unsaved cells (or the tables' state) may have changed: marks follow it.
  virtual void unsavedRoomsChanged() {}
  // An undo or redo put back these rooms (cells or exits): a view of the whole level shows them.
  virtual void showLevelRooms(const std::vector<uint8_t>& rooms) { (void)rooms; }
  // False for a platform that has no windows to show pictures in: the editor then composes none (and builds no
  // sheets) until one that shows them is given.
  virtual bool showsViews() const { return true; }
  // Runs a dialog modally; the dialog's controls forward to the behaviour functions of that dialog.
  virtual void runDialog(DialogId dialog, WindowId owner) = 0;
  // Opens a room list window, or brings it to the front, with a line that sums it up above its entries; the
  // Find window's fields show `fields`. The user keeps working in the other windows while it is open.
  virtual void showRoomList(RoomListWindow window, const std::string& summary,
                            const std::vector<RoomListEntry>& entries, const FindFields& fields) = 0;

  virtual FrameMetrics frameMetrics() = 0;

  // View > Level Canvas: opens the canvas window (or brings it to the front) and gives it the keyboard.
  virtual void showLevelCanvas() {}

  // Shows the list of a comparison (a non-modal window, shown again with new entries), or hides it (nothing).
  virtual void showComparisonList(const std::optional<ComparisonList>& list) { (void)list; }

  // The factor (1 to 4) the five tool windows' pictures are shown at, kept by the platform between runs.
  // Pointer positions reach the behaviour divided back to picture pixels.
  virtual int zoom() = 0;
  virtual void setZoom(int factor) = 0;

  // Calls `callback` once, from the event loop, about `milliseconds` from now (never inside the call that asks):
  // the editor's steps that must not slow the input that made them, such as keeping the recovery record.
  virtual void callLater(int milliseconds, std::function<void()> callback) = 0;

  virtual void setClipboard(const ClipboardContent& content) = 0;
  virtual ClipboardContent clipboard() = 0;

  // On-or-off view preferences (the grid, the neighbouring rooms' strips), kept by the platform between runs
  // like the zoom; false until one is set.
  virtual bool viewPreference(const std::string& name) = 0;
  virtual void setViewPreference(const std::string& name, bool on) = 0;
  // The images opened last, newest first, kept by the platform between runs as the zoom is.
  virtual std::vector<std::string> recentImages() = 0;
  virtual void setRecentImages(const std::vector<std::string>& paths) = 0;

  // The play-test's settings, kept by the platform between runs as the zoom is.
  virtual PlayTestSettings playTestSettings() = 0;
  virtual void setPlayTestSettings(const PlayTestSettings& settings) = 0;
  // The settings dialog, filled with `current`. OK asks `refusal` about the fields: while it gives a reason
  // (not empty), the reason is shown and the dialog stays open. What the user kept, or nothing on Cancel.
  virtual std::optional<PlayTestSettings> askPlayTestSettings(
      WindowId owner, const PlayTestSettings& current,
      const std::function<std::string(const PlayTestSettings&)>& refusal) = 0;
};

}  // namespace tolvane
