#pragma once
// The menu commands and the menu's check marks, kept in step with the editor's state.
#include <array>
#include <cstdint>

#include "rom/layout.h"  // levelStartRooms
#include "shell/editor.h"

// Level L has command 4003 + L.
inline constexpr std::array<int, 11> levelCommandIds = {4003, 4004, 4005, 4006, 4007, 4008,
                                                        4009, 4010, 4011, 4012, 4013};

// Carries out a command received by a window (always the main window); unknown ids do nothing.
void dispatchCommand(Editor& editor, WindowId window, int commandId);
// Switches to a level (0..10; also the current one) at its start room, rebuilding the sheets.
void selectLevel(Editor& editor, uint8_t level);
// Makes the level's item the only checked one of the Level menu.
void checkLevelMenuItem(Editor& editor, uint8_t level);
// Puts the start-up check marks on the menu, in the fixed order.
void initMenuChecks(Editor& editor);
// Hides a shown tool window or shows a hidden one (a flag other than 0 counts as hidden) and marks its item.
void toggleToolWindow(Editor& editor, WindowId window, uint8_t& hiddenFlag, int commandId);
// Flips an option byte (0 becomes 1, anything else 0) and sets its item's mark with the item's sense.
void toggleOption(Editor& editor, int optionByte, int commandId);
