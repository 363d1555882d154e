#pragma once
#include <bitset>
// The editor's window system on Qt 6 Widgets: the main window, the five tool windows, the dialogs built from
// their templates and the message boxes. It forwards input to the behaviour and shows the composed pictures;
// everything the editor does is decided by the behaviour.
#include <QPointer>
#include <map>
#include <memory>

#include "shell/platform.h"
#include "shell/editor.h"
#include "platform/qt/editor_window.h"


class QDialog;
class QWidget;

namespace tolvane {

class EditorWindow;
class LevelCanvasWindow;
class ToolWindow;
class RoomListDialog;

class QtPlatform : public Platform {
public:
  explicit QtPlatform(Editor& editor);
  ~QtPlatform() override;

  void showMessage(WindowId owner, const std::string& text, const std::string& caption, Icon icon) override;
  Answer askYesNo(WindowId owner, const std::string& text, const std::string& caption) override;
  std::optional<std::string> askFilePath(WindowId owner, FileChoice choice, const std::string& caption,
                                         const std::string& suggested) override;
  Answer askYesNoCancel(WindowId owner, const std::string& text, const std::string& caption) override;
  std::optional<ReplaceFields> askReplaceCodes(WindowId owner, const ReplaceFields& suggested) override;
  void setWindowTitle(WindowId window, const std::string& title) override;
  void setMenuCheck(CommandId commandId, bool checked) override;
  void showToolWindow(WindowId window, bool visible) override;
  void createMainWindow(uint32_t packedPosition, uint32_t packedClientSize) override;
  void createToolWindow(WindowId window, uint32_t packedPosition) override;
  int runMessageLoop() override;
  void postClose() override;
  void repaintViews(const ViewChanges& changes) override;
  void repaintRoomView(const PictureArea& area) override;
  void unsavedRoomsChanged() override;
  std::optional<size_t> askChoice(WindowId owner, const std::string& text, const std::string& caption,
                                  const std::vector<std::string>& buttons) override;
  void runDialog(DialogId dialog, WindowId owner) override;
  void showRoomList(RoomListWindow window, const std::string& summary, const std::vector<RoomListEntry>& entries,
                    const FindFields& fields) override;
  FrameMetrics frameMetrics() override;
  void setMenuItem(CommandId commandId, const std::string& text, bool enabled) override;
  void showStatus(StatusPart part, const std::string& text) override;
  int zoom() override;
  void setZoom(int factor) override;
  void callLater(int milliseconds, std::function<void()> callback) override;
  void showComparisonList(const std::optional<ComparisonList>& list) override;
  void showLevelCanvas() override;
  void levelCellsChanged(uint8_t room, const CellRect& cells) override;
  void showLevelRooms(const std::vector<uint8_t>& rooms) override;
  void setClipboard(const ClipboardContent& content) override;
  ClipboardContent clipboard() override;
  bool viewPreference(const std::string& name) override;
  void setViewPreference(const std::string& name, bool on) override;
  std::vector<std::string> recentImages() override;
  void setRecentImages(const std::vector<std::string>& paths) override;
  PlayTestSettings playTestSettings() override;
  void setPlayTestSettings(const PlayTestSettings& settings) override;
  std::optional<PlayTestSettings> askPlayTestSettings(
      WindowId owner, const PlayTestSettings& current,
      const std::function<std::string(const PlayTestSettings&)>& refusal) override;

  EditorWindow* mainWindow() const { return main_.get(); }
  ToolWindow* toolWindow(WindowId window) const;
  // The room list window of a kind, once it has been shown.
  RoomListDialog* roomList(RoomListWindow window) const;
  // The compare view's list, once a comparison was first shown.
  RoomListDialog* comparisonWindow() const;
  // The Level Canvas window, once it was first opened.
  LevelCanvasWindow* levelCanvas() const { return canvas_; }

  // What the Scripts menu adds to the main window (editor_window.h), given before the window is made.
  void setWindowHooks(WindowHooks hooks) { windowHooks_ = std::move(hooks); }

private:
  // The widget a box or dialog of an owner belongs to (nullptr for none, or a window not made yet).
  QWidget* widgetOf(WindowId window) const;
  // The screen point of an owner's client origin, which a dialog's place counts from.
  QPoint clientOrigin(WindowId window) const;
  // After a box or dialog has closed, and no other is open, the keyboard goes back to the main window.
  void giveKeysToMainWindow();

  Editor& editor_;
  std::unique_ptr<EditorWindow> main_;
  WindowHooks windowHooks_;
  std::map<WindowId, ToolWindow*> tools_;  // children of the main window's client area
  std::map<WindowId, QPointer<QDialog>> dialogs_;  // the dialogs open now
  std::map<RoomListWindow, RoomListDialog*> roomLists_;  // children of the main window, made when first shown
  int zoom_ = 1;
  LevelCanvasWindow* canvas_ = nullptr;  // a window of its own, owned by the main window
  QPointer<RoomListDialog> comparison_;  // the compare view's list, made when a comparison is first shown
  std::bitset<256> unsavedMarks_;  // the rooms Room Selection last marked as holding unsaved cells
};

}  // namespace tolvane
