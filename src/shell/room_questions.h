#pragma once
// The room operations' questions and messages as message boxes of the platform.
#include "platform/platform.h"
#include "rom/room_management.h"

class PlatformRoomQuestions : public RoomQuestions {
public:
  // Questions and errors are owned by the given window (the dialog the operation runs from); news of an
  // expansion is owned by the main window.
  PlatformRoomQuestions(Platform& platform, WindowId owner) : platform_(platform), owner_(owner) {}

  bool askYesNo(const std::string& text) override;
  void tell(const std::string& text) override;
  void reportError(const std::string& text) override;

private:
  Platform& platform_;
  WindowId owner_;
};
