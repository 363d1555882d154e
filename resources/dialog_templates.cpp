/*
 * Describes three dialogs as constant tables and finds one by its id. A template holds only a span
 * over its control array, so the arrays are defined before the templates, and their static storage
 * keeps both the spans and the returned pointers valid. Fields that a row leaves out take the
 * defaults of DialogControl, such as no tab stop and left alignment. The fields that a row does
 * name must follow the order of their declaration, or the designated initialisers do not compile.
 */
#include "resources/dialog_templates.h"

#include <array>

namespace tolvane {

namespace {

using enum ControlKind;

// The path field scrolls while it is typed, so a path is never cut to what fits the field's width, and it takes
// more than the longest path the editor stores (255 characters): a longer path reaches the check whole and is
// refused, rather than cut to a shorter one that may name another file.
constexpr std::array<DialogControl, 2> openFileControls = {{
    {.id = 5002, .kind = Edit, .text = "", .x = 9, .y = 9, .width = 93, .height = 12, .tabStop = true, .border = true},
    {.id = 5001, .kind = PushButton, .text = "Open", .x = 115, .y = 8, .width = 40, .height = 14, .tabStop = true,
     .defaultButton = true},
}};

// No control is the default button, so Enter presses nothing.
constexpr std::array<DialogControl, 14> roomPropertiesControls = {{
    {.id = 701, .kind = StaticText, .text = "Exits", .x = 8, .y = 8, .width = 100, .height = 8,
     .alignment = TextAlignment::Centre},
    {.id = 702, .kind = CheckBox, .text = "Top", .x = 20, .y = 19, .width = 40, .height = 10, .tabStop = true},
    {.id = 703, .kind = CheckBox, .text = "Bottom", .x = 63, .y = 19, .width = 40, .height = 10, .tabStop = true},
    {.id = 704, .kind = CheckBox, .text = "Left", .x = 20, .y = 30, .width = 40, .height = 10, .tabStop = true},
    {.id = 705, .kind = CheckBox, .text = "Right", .x = 63, .y = 30, .width = 40, .height = 10, .tabStop = true},
    {.id = 707, .kind = StaticText, .text = "___________________________", .x = 9, .y = 38, .width = 98,
     .height = 12},
    {.id = 708, .kind = Edit, .text = "", .x = 19, .y = 59, .width = 39, .height = 12, .readOnly = true,
     .border = true},
    {.id = 709, .kind = StaticText, .text = "Room Location", .x = 8, .y = 47, .width = 100, .height = 12,
     .alignment = TextAlignment::Centre},
    {.id = 711, .kind = PushButton, .text = "Create New Room", .x = 8, .y = 79, .width = 100, .height = 14,
     .tabStop = true},
    {.id = 712, .kind = PushButton, .text = "OK", .x = 7, .y = 137, .width = 40, .height = 14, .tabStop = true},
    {.id = 713, .kind = PushButton, .text = "Cancel", .x = 69, .y = 137, .width = 40, .height = 14, .tabStop = true},
    {.id = 714, .kind = Edit, .text = "", .x = 59, .y = 59, .width = 43, .height = 12, .readOnly = true,
     .border = true},
    {.id = 715, .kind = PushButton, .text = "Delete this Room", .x = 7, .y = 115, .width = 101, .height = 14,
     .tabStop = true},
    {.id = 716, .kind = PushButton, .text = "Copy Room to Buffer", .x = 7, .y = 96, .width = 100, .height = 14,
     .tabStop = true},
}};

// The three upper buttons touch edge to edge: 7 + 100 = 107, 107 + 88 = 195, and the last ends at
// 195 + 84 = 279, inside the dialog's width of 287. Widening one means moving those to its right.
// Cancel repeats the x and width of the middle button, one row down, and no button here is marked
// as the default.
constexpr std::array<DialogControl, 4> createRoomControls = {{
    {.id = 801, .kind = PushButton, .text = "Use locations from buffer", .x = 7, .y = 7, .width = 100,
     .height = 14, .tabStop = true},
    {.id = 802, .kind = PushButton, .text = "Use data from buffer", .x = 107, .y = 7, .width = 88, .height = 14,
     .tabStop = true},
    {.id = 803, .kind = PushButton, .text = "Use nothing", .x = 195, .y = 7, .width = 84, .height = 14,
     .tabStop = true},
    {.id = 804, .kind = PushButton, .text = "Cancel", .x = 107, .y = 23, .width = 88, .height = 14, .tabStop = true},
}};

// Ids must differ, since the search stops at the first match. The count has to follow the rows:
// one row too many does not compile, while a count too large leaves a blank template with id 0,
// which a lookup of 0 would then find. Open File gives no x or y because it is centred.
constexpr std::array<DialogTemplate, 3> templates = {{
    {.id = OpenFileDialogId, .caption = "Open File", .fontName = "Helv", .fontPointSize = 8, .width = 161,
     .height = 29, .centredOnScreen = true, .controls = openFileControls},
    {.id = RoomPropertiesDialogId, .caption = "Room Properies", .fontName = "Helv", .fontPointSize = 8, .x = 10,
     .y = 17, .width = 115, .height = 160, .controls = roomPropertiesControls},
    {.id = CreateRoomDialogId, .caption = "Create room", .fontName = "Helv", .fontPointSize = 8, .x = 59, .y = 18,
     .width = 287, .height = 44, .controls = createRoomControls},
}};

}  // namespace

// The result points into the constant table, so the caller does not own it.
const DialogTemplate* dialogTemplate(int id) {
  // The loop variable has to be a reference: the address of a copy would dangle after the return.
  for (const DialogTemplate& candidate : templates)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

}  // namespace tolvane
