#pragma once
// Accelerator table 5003 as data: fifteen plain keys (no Shift, Ctrl or Alt) of the main keyboard, each the
// virtual-key code of its upper-case letter or digit, and the command it sends to the main window.
#include <span>

inline constexpr int AcceleratorTableId = 5003;

struct Accelerator {
  char key;  // 'M', 'L', 'X', '0', 'C', '1'..'9', 'O'
  int commandId;
};

std::span<const Accelerator> acceleratorTable();
