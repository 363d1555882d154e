#pragma once
// Dialogs 5000 "Open File", 700 "Room Properies" and 800 "Create room" as data: caption, font, place and size,
// and every control with its id, kind, text, place and size. Places and sizes are dialog units of the dialog's
// font (a quarter of its average character width across, an eighth of its height down); the window system
// converts them with the metrics of the font it really gets.
#include <span>
#include <string_view>

namespace tolvane {

inline constexpr int OpenFileDialogId = 5000;
inline constexpr int RoomPropertiesDialogId = 700;
inline constexpr int CreateRoomDialogId = 800;

enum class ControlKind { StaticText, CheckBox, Edit, PushButton };
enum class TextAlignment { Left, Centre };

struct DialogControl {
  int id = 0;
  ControlKind kind = ControlKind::StaticText;
  std::string_view text;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units, from the dialog's client origin
  bool tabStop = false;
  bool defaultButton = false;  // the button that Enter presses
  bool readOnly = false;       // edit fields: shown, never typed into
  bool border = false;         // edit fields: framed
  int textLimit = 0;           // edit fields: the most characters they take (0: the platform's own limit)
  TextAlignment alignment = TextAlignment::Left;
};

struct DialogTemplate {
  int id = 0;
  std::string_view caption;
  std::string_view fontName;
  int fontPointSize = 0;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units; x, y from the owner's client origin
  bool centredOnScreen = false;             // then x and y play no part
  std::span<const DialogControl> controls;  // in the order they are defined, which is the tab order
};

// The template of a dialog, or nullptr for a number that is not one of the three.
const DialogTemplate* dialogTemplate(int id);

}  // namespace tolvane
