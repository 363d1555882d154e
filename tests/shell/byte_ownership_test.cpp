// Each editing operation changes only the bytes of the image that it owns: a snapshot is taken before the
// operation and every changed byte must lie in one of its extents; the length changes only by one whole block,
// and only for an expansion.
#include <functional>

#include "resources/ui_resources.h"
#include "rom/room_management.h"
#include "shell/commands.h"
#include "shell/level/room_dialogs.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

struct Range {
  uint32_t from, to;  // [from, to)
};

constexpr uint8_t Room = 0x12;
// These two must stand above Operations, which copies them: constants of one source file that are
// worked out at start-up are initialised in the order they are written.
const uint32_t RoomTiles = SyntheticImage::standardTileOffset(0, Room);
const uint32_t RoomObjects = SyntheticImage::standardObjectOffset(0, Room);
constexpr Range Header{ExpansionHeaderOffset, ExpansionHeaderOffset + ExpansionHeaderSize};

// Bytes may change only inside the owned extents; an empty list means the image must stay as it
// was. grows is the exact number of bytes by which the file gets longer.
struct Operation {
  const char* name;
  bool expanded;  // the image already holds one block with two rooms given out
  std::function<void(Editor&, RecordingPlatform&)> run;
  std::vector<Range> owned;
  uint64_t grows;
};

// GoogleTest finds this overload by argument type and prints the name, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

// With cells of 16 pixels this drags from column 2, row 2 to column 12, row 6. The edit stays in
// the loaded room until a save writes it.
void paint(Editor& editor) {
  editor.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(editor, 40, 40);
  mapDataMouseMoved(editor, 200, 100);
  leftButtonReleased(editor);
}

const Operation Operations[] = {
    {"paint and Save Map", false, [](Editor& e, RecordingPlatform&) { paint(e); dispatchCommand(e, WindowId::Main, CommandId::SaveMap); },
     {{RoomTiles, RoomTiles + 256}, {RoomObjects, RoomObjects + 512}}, 0},
    {"exits and Save Level", false, [](Editor& e, RecordingPlatform&) {
       roomPropertiesCommand(e, RoomPropertiesOk, ExitTicks{true, false, true, false});
       dispatchCommand(e, WindowId::Main, CommandId::SaveLevel);
     }, {{0x50000, 0x50000 + 1024}, {0x50400, 0x50400 + 768}}, 0},
    {"Use nothing with the first expansion", false, [](Editor& e, RecordingPlatform& p) {
       p.answers({Answer::Yes});
       createRoomCommand(e, CreateRoomUseNothing);
     }, {Header, {BaseImageEnd, BaseImageEnd + ExpansionBlockSize}}, ExpansionBlockSize},
    {"Use data from buffer inside the block", true, [](Editor& e, RecordingPlatform&) {
       roomPropertiesCommand(e, RoomPropertiesCopyToBuffer, {});
       // Only the header may change: the room is given its space there, but its tiles and objects
       // are not written before a Save Map, as in the next operation.
       createRoomCommand(e, CreateRoomFromBuffer);
     }, {Header}, 0},
    {"a new room saved into the block", true, [](Editor& e, RecordingPlatform&) {
       createRoomCommand(e, CreateRoomUseNothing);
       paint(e);
       // A room takes 256 tile and 512 object bytes, 0x300 together. Two are given out already, so
       // the third lies from 0x600 to 0x900 in the block.
       dispatchCommand(e, WindowId::Main, CommandId::SaveMap);
     }, {Header, {BaseImageEnd + 0x600, BaseImageEnd + 0x900}}, 0},
    {"delete, copy and share", true, [](Editor& e, RecordingPlatform&) {
       roomPropertiesCommand(e, RoomPropertiesCopyToBuffer, {});
       roomPropertiesCommand(e, RoomPropertiesDeleteRoom, {});
       createRoomCommand(e, CreateRoomShareBuffered);
     }, {}, 0},
    {"paint, then leave without saving", false, [](Editor& e, RecordingPlatform& p) {
       paint(e);
       // One answer is enough for the three moves below: No clears the unsaved mark, so the later
       // two have nothing to ask about.
       p.answers({Answer::No});
       navigateRoom(e, Direction::Down);
       roomSelectionLeftClick(e, 20, 20);
       selectLevel(e, 3);
     }, {}, 0},
    {"options, windows and selections", false, [](Editor& e, RecordingPlatform&) {
       for (CommandId command : {CommandId::Objects, CommandId::Objects2, CommandId::UseTileBitmap, CommandId::UseObject1Bitmap,
                           CommandId::UseObject2Bitmap, CommandId::SaveState, CommandId::SaveWindowPositions, CommandId::MapDataWindow})
         dispatchCommand(e, WindowId::Main, command);
       tileSelectionLeftClick(e, 40, 20);
       objectSelectionLeftClick(e, ObjectSet::Set2, 255, 255);
       mainWindowMoved(e, 10, 20);
     }, {}, 0},
};

// The parameter interface comes first: the editor makes the fixture longer (over 1 MiB) than the sanitizer's
// check of a base class lets a base's offset be.
class ByteOwnership : public ::testing::WithParamInterface<Operation>, public ShellTest {};

}  // namespace

TEST_P(ByteOwnership, OnlyTheOperationsOwnBytesChange) {
  const Operation& operation = GetParam();
  // The block and its header must be in the bytes before openImage puts them on disk. The 0x00,
  // 0x06 are 0x600 with the low byte first, the space two rooms use up.
  if (operation.expanded) {
    image.bytes.resize(BaseImageEnd + ExpansionBlockSize, 0xFF);
    image.put(ExpansionHeaderOffset, {1, 2, 0, 0, 0, 0x00, 0x06, 0, 0});
  }
  openImage(0, Room);
  editor.imageBackedUp = true;
  std::vector<uint8_t> before = imageOnDisk();
  operation.run(editor, platform);
  std::vector<uint8_t> after = imageOnDisk();
  // A save that failed would change no byte and so pass the ownership check; looking for error
  // boxes catches it.
  for (const Shown& box : platform.shown()) EXPECT_NE(box.caption, "Error") << operation.name << ": " << box.text;
  EXPECT_EQ(after.size(), before.size() + operation.grows) << operation.name;
  size_t outside = 0;
  for (size_t at : differences(before, after)) {
    bool owned = false;
    for (const Range& range : operation.owned) owned = owned || (at >= range.from && at < range.to);
    // Strays past the fifth are counted but not reported one by one: with seven, five offsets are
    // printed and the check below shows 7.
    if (!owned && outside++ < 5) ADD_FAILURE() << operation.name << " changed 0x" << std::hex << at;
  }
  EXPECT_EQ(outside, 0u) << operation.name;
  // Catches an operation that does nothing. One changed byte is enough; whether each extent was
  // touched is not checked.
  if (!operation.owned.empty()) {
    EXPECT_FALSE(differences(before, after).empty()) << operation.name << " wrote nothing";
  }
}

// GoogleTest allows only letters, digits and underscores in these names, and the operation names
// have spaces and commas, so the index is used: "exits and Save Level" becomes Operation1.
INSTANTIATE_TEST_SUITE_P(EditingOperations, ByteOwnership, ::testing::ValuesIn(Operations),
                         [](const auto& info) { return "Operation" + std::to_string(info.index); });

}  // namespace tolvane
