#pragma once
// The room operations' questions and messages as message boxes of the platform.
#include "rom/room_management.h"
#include "shell/editor.h"

class PlatformRoomQuestions : public RoomQuestions {
public:
  // Questions and errors are owned by the given window (the dialog the operation runs from); news of an
  // expansion is owned by the main window. editor.platform must be set.
  PlatformRoomQuestions(Editor& editor, WindowId owner) : editor_(editor), owner_(owner) {}

  bool askYesNo(const std::string& text) override;
  void tell(const std::string& text) override;
  void reportError(const std::string& text) override;
  // The run's backup of the image is made before its first write.
  bool mayWriteImage() override;

private:
  Editor& editor_;
  WindowId owner_;
};
