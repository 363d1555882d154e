/*
 * Passes a room operation's questions and messages to the platform's boxes, and its request to
 * write to the backup step.
 */
#include "shell/room_questions.h"

#include "shell/image_backup_guard.h"

bool PlatformRoomQuestions::askYesNo(const std::string& text) {
  // Any answer other than Yes counts as a refusal.
  return editor_.platform->askYesNo(owner_, text, "Message") == Answer::Yes;
}

void PlatformRoomQuestions::tell(const std::string& text) {
  editor_.platform->showMessage(WindowId::Main, text, "Message", Icon::None);
}

void PlatformRoomQuestions::reportError(const std::string& text) {
  editor_.platform->showMessage(owner_, text, "Error", Icon::Error);
}

bool PlatformRoomQuestions::mayWriteImage() { return backUpBeforeFirstWrite(editor_, owner_); }
