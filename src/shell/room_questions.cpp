#include "shell/room_questions.h"

bool PlatformRoomQuestions::askYesNo(const std::string& text) {
  return platform_.askYesNo(owner_, text, "Message") == Answer::Yes;
}

void PlatformRoomQuestions::tell(const std::string& text) {
  platform_.showMessage(WindowId::Main, text, "Message", Icon::None);
}

void PlatformRoomQuestions::reportError(const std::string& text) {
  platform_.showMessage(owner_, text, "Error", Icon::Error);
}
