#pragma once
// A Platform for tests: records every call and answers questions from a script, so a test reads like the
// user's session.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace tolvane {

// Command ids print as their numbers in the tests' messages.
inline std::ostream& operator<<(std::ostream& out, CommandId id) { return out << int(id); }

struct Shown {
  std::string caption;
  std::string text;
  bool operator==(const Shown&) const = default;
};
using Messages = std::vector<Shown>;

class RecordingPlatform : public Platform {
public:
  // Answers for the next questions, in order. A question without an answer left fails the test.
  void answers(std::initializer_list<Answer> next) { answers_.insert(answers_.end(), next); }
  // What the next file dialogs give, in order (nothing: the user cancels). A file dialog without one left fails
  // the test.
  void filePaths(std::initializer_list<std::optional<std::string>> next) {
    filePaths_.insert(filePaths_.end(), next);
  }
  // What the next replace questions give, in order (nothing: the user cancels); what each was suggested goes to
  // replaceAsked. A replace question without an answer left fails the test.
  void replaceAnswers(std::initializer_list<std::optional<ReplaceFields>> next) {
    replaceAnswers_.insert(replaceAnswers_.end(), next);
  }
  std::vector<ReplaceFields> replaceAsked;
  // What a dialog does while it is open (the test plays the user's clicks in it).
  void onDialog(DialogId dialog, std::function<void()> session) { dialogs_[dialog] = std::move(session); }
  // What happens while the message loop runs; the loop returns 0 afterwards.
  void onMessageLoop(std::function<void()> session) { loop_ = std::move(session); }

  // Every message box and question so far, in order, then forgets them.
  Messages shown() { return std::exchange(shown_, {}); }
  const Messages& peekShown() const { return shown_; }

  struct Box {
    WindowId owner;
    std::string caption;
    std::string text;
    Icon icon;
    bool question;
    bool withCancel = false;
  };
  std::vector<Box> boxes;  // every box with its owner and icon, never forgotten

  struct FileDialog {
    WindowId owner;
    FileChoice choice;
    std::string caption;
    std::string suggested;
    bool operator==(const FileDialog&) const = default;
  };
  std::vector<FileDialog> fileDialogs;  // every file dialog, in order

  std::map<WindowId, std::string> titles;
  std::map<CommandId, bool> menuChecks;
  std::vector<std::pair<CommandId, bool>> menuCheckCalls;
  struct MenuItem {
    std::string text;
    bool enabled = true;
  };
  std::map<CommandId, MenuItem> menuItems;
  std::map<StatusPart, std::string> status;
  int zoomFactor = 1;
  ClipboardContent clipboardContent;  // what the system clipboard holds
  std::map<std::string, bool> preferences;
  std::vector<std::string> recent;  // the images opened last, as the platform keeps them
  std::map<WindowId, bool> visible;
  std::map<WindowId, uint32_t> createdAt;
  uint32_t mainClientSize = 0;  // as the main window was made with
  std::vector<WindowId> created;
  int levelCanvasShows = 0;  // View > Level Canvas asked to open the canvas
  std::vector<std::pair<DialogId, WindowId>> dialogsRun;
  int repaints = 0;
  ViewChanges lastChanges;  // what the last repaint was told had changed
  int closeRequests = 0;
  // The room list windows as last shown.
  struct RoomList {
    std::string summary;
    std::vector<RoomListEntry> entries;
    FindFields fields;
  };
  std::map<RoomListWindow, RoomList> roomLists;
  FrameMetrics metrics{3, 3, 18};
  std::optional<ComparisonList> comparisonList;  // the comparison's list as last shown, nothing when hidden
  int comparisonListShows = 0;

  void showMessage(WindowId owner, const std::string& text, const std::string& caption, Icon icon) override;
  Answer askYesNo(WindowId owner, const std::string& text, const std::string& caption) override;
  std::optional<std::string> askFilePath(WindowId owner, FileChoice choice, const std::string& caption,
                                         const std::string& suggested) override;
  Answer askYesNoCancel(WindowId owner, const std::string& text, const std::string& caption) override;
  std::optional<ReplaceFields> askReplaceCodes(WindowId owner, const ReplaceFields& suggested) override;
  void setWindowTitle(WindowId window, const std::string& title) override { titles[window] = title; }
  void setMenuCheck(CommandId commandId, bool checked) override;
  void setMenuItem(CommandId commandId, const std::string& text, bool enabled) override {
    menuItems[commandId] = {text, enabled};
  }
  void showStatus(StatusPart part, const std::string& text) override { status[part] = text; }
  void showToolWindow(WindowId window, bool show) override { visible[window] = show; }
  void createMainWindow(uint32_t packedPosition, uint32_t packedClientSize) override;
  void createToolWindow(WindowId window, uint32_t packedPosition) override;
  int runMessageLoop() override;
  void postClose() override { ++closeRequests; }
  void repaintViews(const ViewChanges& changes) override {
    ++repaints;
    lastChanges = changes;
  }
  void levelCellsChanged(uint8_t room, const CellRect& cells) override { levelCellChanges.push_back({room, cells}); }
  void unsavedRoomsChanged() override { ++unsavedRoomsCalls; }
  // Questions with buttons of their own: shown as the other questions are, answered in order (nothing: Cancel).
  std::vector<std::optional<size_t>> choiceAnswers;
  std::vector<std::vector<std::string>> choiceButtons;
  std::optional<size_t> askChoice(WindowId owner, const std::string& text, const std::string& caption,
                                  const std::vector<std::string>& buttons) override;
  void showLevelRooms(const std::vector<uint8_t>& rooms) override { levelRoomsShown.push_back(rooms); }
  std::vector<std::pair<uint8_t, CellRect>> levelCellChanges;  // every change of a room's cells, in order
  int unsavedRoomsCalls = 0;
  std::vector<std::vector<uint8_t>> levelRoomsShown;
  void runDialog(DialogId dialog, WindowId owner) override;
  void showRoomList(RoomListWindow window, const std::string& summary, const std::vector<RoomListEntry>& entries,
                    const FindFields& fields) override {
    roomLists[window] = {summary, entries, fields};
  }
  FrameMetrics frameMetrics() override { return metrics; }
  void showLevelCanvas() override { ++levelCanvasShows; }
  void showComparisonList(const std::optional<ComparisonList>& list) override {
    comparisonList = list;
    ++comparisonListShows;
  }
  int zoom() override { return zoomFactor; }
  void setZoom(int factor) override { zoomFactor = factor; }
  void callLater(int milliseconds, std::function<void()> callback) override {
    laterDelays.push_back(milliseconds);
    later_.push_back(std::move(callback));
  }
  // Runs what was asked to run later, as the event loop would once its time has come (what those calls ask for
  // in turn waits for the next run); how many ran.
  size_t runLater() {
    std::vector<std::function<void()>> due = std::exchange(later_, {});
    for (auto& callback : due) callback();
    return due.size();
  }
  std::vector<int> laterDelays;  // the delay of every callLater, in order
  void setClipboard(const ClipboardContent& content) override { clipboardContent = content; }
  ClipboardContent clipboard() override { return clipboardContent; }
  bool viewPreference(const std::string& name) override { return preferences[name]; }
  void setViewPreference(const std::string& name, bool on) override { preferences[name] = on; }
  std::vector<std::string> recentImages() override { return recent; }
  void setRecentImages(const std::vector<std::string>& paths) override { recent = paths; }
  PlayTestSettings playTest;  // the play-test's settings as the platform keeps them
  PlayTestSettings playTestSettings() override { return playTest; }
  void setPlayTestSettings(const PlayTestSettings& settings) override { playTest = settings; }
  // What the next play-test settings dialogs give when OK is pressed, in order (nothing: the user cancels). A
  // given set the refusal turns down is recorded in playTestRefusals and the dialog goes on to the next one, as
  // the user would type again; a dialog without one left fails the test.
  void playTestAnswers(std::initializer_list<std::optional<PlayTestSettings>> next) {
    playTestAnswers_.insert(playTestAnswers_.end(), next);
  }
  std::vector<PlayTestSettings> playTestAsked;  // what each dialog opened with
  std::vector<std::string> playTestRefusals;
  std::optional<PlayTestSettings> askPlayTestSettings(
      WindowId owner, const PlayTestSettings& current,
      const std::function<std::string(const PlayTestSettings&)>& refusal) override;

private:
  std::deque<std::optional<PlayTestSettings>> playTestAnswers_;
  Answer nextAnswer(const std::string& text);

  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> filePaths_;
  std::deque<std::optional<ReplaceFields>> replaceAnswers_;
  Messages shown_;
  std::map<DialogId, std::function<void()>> dialogs_;
  std::function<void()> loop_;
  std::vector<std::function<void()>> later_;
};

}  // namespace tolvane
