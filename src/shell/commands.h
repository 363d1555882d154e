#pragma once
// The menu commands and the menu's check marks, kept in step with the editor's state.
#include <array>
#include <cstdint>

#include "resources/ui_resources.h"
#include "shell/editor.h"
#include "shell/level/level_navigation.h"

namespace tolvane {


// Carries out a command received by a window (always the main window); unknown ids do nothing.
void dispatchCommand(Editor& editor, WindowId window, CommandId commandId);
// Puts the start-up check marks on the menu, in the fixed order.
void initMenuChecks(Editor& editor);
// Sets every mark (and the level's) as the state now has it, for an editor whose options were read again.
void refreshMenuChecks(Editor& editor);
// Hides a shown tool window or shows a hidden one (a flag other than 0 counts as hidden) and marks its item.
void toggleToolWindow(Editor& editor, const ToolWindowInfo& tool);
// Flips an option byte (0 becomes 1, anything else 0) and sets its item's mark with the item's sense.
void toggleOption(Editor& editor, int optionByte, CommandId commandId);


// What the main window does with its events, and the packed positions that every window records.

// The packed frame position (x low 16 bits, y high 16 bits) of a window whose client origin is (x, y), with
// the platform's dialog-frame and caption metrics taken off.
uint32_t packWindowPosition(Platform& platform, uint16_t x, uint16_t y);



// The main window's client origin moved to (x, y) (screen coordinates): records windowPositions slot 0.
void mainWindowMoved(Editor& editor, uint16_t x, uint16_t y);
// The main window's client area was sized: records windowSizes slot 0 (width low, height high).
void mainWindowSized(Editor& editor, uint16_t width, uint16_t height);
// A menu command or accelerator key: hands the id to dispatchCommand.
void mainWindowCommand(Editor& editor, CommandId commandId);
// The close box, Exit or X: asks about an unsaved room and unsaved level tables; true when the main window may
// close.
bool mainWindowCloseRequested(Editor& editor);
// A left-button release in any of the six windows ends a drag of the Map Data window (and its stroke).
void leftButtonReleased(Editor& editor);

// The tool windows are shown at an integer factor; Zoom In and Zoom Out stop at the ends.
inline constexpr int MinZoom = 1;
inline constexpr int MaxZoom = 4;
// Sets the factor, kept between MinZoom and MaxZoom, and greys the zoom items that would not change it.
void setZoom(Editor& editor, int factor);

}  // namespace tolvane
