/*
 * Plays the user for code that talks to a Platform: calls are logged, and questions take their
 * replies from queues the test fills beforehand. Message boxes and button questions go both to
 * shown_, which shown() empties, and to boxes, which keeps them; file, replace and play-test
 * dialogs have logs of their own. Each question is logged before its reply is looked up, so an
 * unscripted one still appears there. A queue that has run dry adds a non-fatal test failure and
 * gives No or nothing, so the code under test goes on.
 */
#include "support/recording_platform.h"

#include <gtest/gtest.h>

namespace tolvane {

void RecordingPlatform::showMessage(WindowId owner, const std::string& text, const std::string& caption, Icon icon) {
  shown_.push_back({caption, text});
  boxes.push_back({owner, caption, text, icon, false});
}

Answer RecordingPlatform::askYesNo(WindowId owner, const std::string& text, const std::string& caption) {
  shown_.push_back({caption, text});
  boxes.push_back({owner, caption, text, Icon::None, true});
  Answer answer = nextAnswer(text);
  // This box has no Cancel, so a scripted one is reported as a mistake in the script and turned
  // into No; it has already left the queue by then.
  if (answer == Answer::Cancel) {
    ADD_FAILURE() << "Cancel given to a question without it: " << text;
    return Answer::No;
  }
  return answer;
}

std::optional<ReplaceFields> RecordingPlatform::askReplaceCodes(WindowId, const ReplaceFields& suggested) {
  replaceAsked.push_back(suggested);
  if (replaceAnswers_.empty()) {
    ADD_FAILURE() << "a replace question without an answer";
    return std::nullopt;
  }
  std::optional<ReplaceFields> answer = replaceAnswers_.front();
  replaceAnswers_.pop_front();
  return answer;
}

std::optional<PlayTestSettings> RecordingPlatform::askPlayTestSettings(
    WindowId, const PlayTestSettings& current, const std::function<std::string(const PlayTestSettings&)>& refusal) {
  playTestAsked.push_back(current);
  // One dialog can use up several answers. With a refused set followed by an accepted one, the
  // first pass logs the refusal text and the second returns its set. If every set is refused, the
  // queue drains and the failure below is added.
  while (!playTestAnswers_.empty()) {
    std::optional<PlayTestSettings> answer = playTestAnswers_.front();
    playTestAnswers_.pop_front();
    // A cancel ends the dialog without consulting refusal, and later entries stay queued for the
    // next dialog.
    if (!answer) return std::nullopt;
    std::string refused = refusal(*answer);
    if (refused.empty()) return answer;
    playTestRefusals.push_back(refused);
  }
  ADD_FAILURE() << "a play-test settings dialog without an answer";
  return std::nullopt;
}

Answer RecordingPlatform::askYesNoCancel(WindowId owner, const std::string& text, const std::string& caption) {
  shown_.push_back({caption, text});
  boxes.push_back({owner, caption, text, Icon::None, true, true});
  return nextAnswer(text);
}

Answer RecordingPlatform::nextAnswer(const std::string& text) {
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return Answer::No;
  }
  Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::string> RecordingPlatform::askFilePath(WindowId owner, FileChoice choice, const std::string& caption,
                                                          const std::string& suggested) {
  fileDialogs.push_back({owner, choice, caption, suggested});
  if (filePaths_.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << caption;
    return std::nullopt;
  }
  std::optional<std::string> path = filePaths_.front();
  filePaths_.pop_front();
  return path;
}

void RecordingPlatform::setMenuCheck(CommandId commandId, bool checked) {
  // The map holds only the latest state, while the list keeps repeated calls with the same value
  // too.
  menuChecks[commandId] = checked;
  menuCheckCalls.emplace_back(commandId, checked);
}

void RecordingPlatform::createMainWindow(uint32_t packedPosition, uint32_t packedClientSize) {
  created.push_back(WindowId::Main);
  mainClientSize = packedClientSize;
  createdAt[WindowId::Main] = packedPosition;
  visible[WindowId::Main] = true;
}

void RecordingPlatform::createToolWindow(WindowId window, uint32_t packedPosition) {
  created.push_back(window);
  createdAt[window] = packedPosition;
  visible[window] = true;
}

int RecordingPlatform::runMessageLoop() {
  if (loop_) loop_();
  return 0;
}

void RecordingPlatform::runDialog(DialogId dialog, WindowId owner) {
  // Logged before the session runs, so a dialog opened from inside another is listed after it. A
  // dialog without a session returns at once and is no failure.
  dialogsRun.emplace_back(dialog, owner);
  auto found = dialogs_.find(dialog);
  if (found != dialogs_.end()) found->second();
}

std::optional<size_t> RecordingPlatform::askChoice(WindowId owner, const std::string& text, const std::string& caption,
                                const std::vector<std::string>& buttons) {
  shown_.push_back({caption, text});
  boxes.push_back({owner, caption, text, Icon::None, true, true});
  choiceButtons.push_back(buttons);
  if (choiceAnswers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return std::nullopt;
  }
  std::optional<size_t> answer = choiceAnswers.front();
  choiceAnswers.erase(choiceAnswers.begin());
  return answer;
}

}  // namespace tolvane
