#pragma once
// What the main window does with its events, and the packed positions that every window records.
#include <cstdint>

#include "shell/editor.h"

// Virtual-key codes of the arrow keys, as the main window's key handler takes them.
inline constexpr int VirtualKeyLeft = 0x25;
inline constexpr int VirtualKeyUp = 0x26;
inline constexpr int VirtualKeyRight = 0x27;
inline constexpr int VirtualKeyDown = 0x28;

enum class Direction { Left, Up, Right, Down };

// The packed frame position (x low 16 bits, y high 16 bits) of a window whose client origin is (x, y), with
// the platform's dialog-frame and caption metrics taken off.
uint32_t packWindowPosition(Platform& platform, uint16_t x, uint16_t y);

// Asks to save unsaved edits, moves one room on the 16 x 16 grid unless at its edge, reloads the room, redraws.
void navigateRoom(Editor& editor, Direction direction);

// The main window's client origin moved to (x, y) (screen coordinates): records windowPositions slot 0.
void mainWindowMoved(Editor& editor, uint16_t x, uint16_t y);
// The main window's client area was sized: records windowSizes slot 0 (width low, height high).
void mainWindowSized(Editor& editor, uint16_t width, uint16_t height);
// A key press that is not an accelerator: the arrow keys navigate, every other key does nothing.
void mainWindowKey(Editor& editor, int virtualKey);
// A menu command or accelerator key: hands the id to dispatchCommand.
void mainWindowCommand(Editor& editor, int commandId);
// A left-button release in any of the six windows ends a drag of the Map Data window.
void leftButtonReleased(Editor& editor);
// The main window was destroyed: the value the message loop ends with (0).
int mainWindowDestroyed(Editor& editor);
