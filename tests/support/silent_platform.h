/*
 * Gives code that needs a Platform one that keeps no state: setters drop their values, and getters
 * return the same constants at each call. Nothing here waits or calls back, so the code under test
 * runs straight through without a script. A derived class overrides the calls it wants to see and
 * inherits these replies for the rest.
 */
#pragma once
// A platform that answers every question with No, cancels every file dialog and shows nothing: the base of the
// fuzz targets' platforms and of the tests' that record only what is said.
#include "shell/platform.h"

namespace tolvane {

class SilentPlatform : public Platform {
public:
  void showMessage(WindowId, const std::string&, const std::string&, Icon) override {}
  Answer askYesNo(WindowId, const std::string&, const std::string&) override { return Answer::No; }
  std::optional<std::string> askFilePath(WindowId, FileChoice, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  // No rather than Cancel, so the caller sees a declined question and not an abandoned one.
  Answer askYesNoCancel(WindowId, const std::string&, const std::string&) override { return Answer::No; }
  std::optional<ReplaceFields> askReplaceCodes(WindowId, const ReplaceFields&) override { return std::nullopt; }
  void setWindowTitle(WindowId, const std::string&) override {}
  void setMenuCheck(CommandId, bool) override {}
  void setMenuItem(CommandId, const std::string&, bool) override {}
  void showStatus(StatusPart, const std::string&) override {}
  void showToolWindow(WindowId, bool) override {}
  void createMainWindow(uint32_t, uint32_t) override {}
  void createToolWindow(WindowId, uint32_t) override {}
  // Returns at once, so a caller goes straight on to whatever follows the loop.
  int runMessageLoop() override { return 0; }
  void postClose() override {}
  void repaintViews(const ViewChanges&) override {}
  void runDialog(DialogId, WindowId) override {}
  void showRoomList(RoomListWindow, const std::string&, const std::vector<RoomListEntry>&,
                    const FindFields&) override {}
  // The same values RecordingPlatform starts with.
  FrameMetrics frameMetrics() override { return {3, 3, 18}; }
  // Does not follow setZoom: after setZoom(4) this still gives 1.
  int zoom() override { return 1; }
  void setZoom(int) override {}
  // Nothing runs later: a platform without an event loop.
  void callLater(int, std::function<void()>) override {}
  void setClipboard(const ClipboardContent&) override {}
  ClipboardContent clipboard() override { return {}; }
  bool viewPreference(const std::string&) override { return false; }
  void setViewPreference(const std::string&, bool) override {}
  std::vector<std::string> recentImages() override { return {}; }
  void setRecentImages(const std::vector<std::string>&) override {}
  PlayTestSettings playTestSettings() override { return {}; }
  void setPlayTestSettings(const PlayTestSettings&) override {}
  // Cancels without calling refusal, so the caller's check of the settings does not run here.
  std::optional<PlayTestSettings> askPlayTestSettings(
      WindowId, const PlayTestSettings&, const std::function<std::string(const PlayTestSettings&)>&) override {
    return std::nullopt;
  }
};

}  // namespace tolvane
