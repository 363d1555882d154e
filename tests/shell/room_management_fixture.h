#pragma once
// A session of the room operations on a synthetic image on disk: the editor at a level and room, scripted
// answers to the questions, and byte-exact views of the image.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <algorithm>
#include <filesystem>

#include "support/test_files.h"
#include "rom/room_management.h"
#include "shell/editor.h"
#include "shell/level/room_dialogs.h"
#include "support/silent_platform.h"
#include "support/synthetic_image.h"

namespace tolvane {

struct Said {
  enum Kind { Question, News, Error } kind;
  std::string text;
  bool operator==(const Said&) const = default;
};

// The window system of a room session: answers questions in order from a script and records everything said
// (questions, news in "Message" boxes, refusals in "Error" boxes).
class ScriptedQuestions : public SilentPlatform {
public:
  std::deque<bool> answers;
  std::vector<Said> said;
  std::function<void()> whileAsking;  // what happens elsewhere while a question is open

  Answer askYesNo(WindowId, const std::string& text, const std::string&) override {
    said.push_back({Said::Question, text});
    if (whileAsking) whileAsking();
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return Answer::No;
    }
    bool yes = answers.front();
    answers.pop_front();
    return yes ? Answer::Yes : Answer::No;
  }
  Answer askYesNoCancel(WindowId, const std::string& text, const std::string&) override {
    ADD_FAILURE() << "unexpected question with Cancel: " << text;
    return Answer::Cancel;
  }
  void showMessage(WindowId, const std::string& text, const std::string& caption, Icon) override {
    said.push_back({caption == "Error" ? Said::Error : Said::News, text});
  }
  // Questions whether to write without a backup, asked because none could be made before the first write.
  int backupQuestions() const {
    return int(std::count_if(said.begin(), said.end(), [](const Said& s) {
      return s.kind == Said::Question && s.text.find("No backup of the image could be made") != std::string::npos;
    }));
  }

  std::optional<std::string> askFilePath(WindowId, FileChoice, const std::string& caption,
                                         const std::string&) override {
    ADD_FAILURE() << "unexpected file dialog: " << caption;
    return std::nullopt;
  }
  FrameMetrics frameMetrics() override { return {}; }
};

// The standard synthetic image grown by `blocks` blocks of 0xFF, with the given expansion header.
inline std::vector<uint8_t> expandedImage(uint8_t blocks, ExpansionHeader header) {
  std::vector<uint8_t> bytes = SyntheticImage::standard().bytes;
  bytes.resize(expectedImageLength(blocks), 0xFF);
  auto encoded = encodeExpansionHeader(header);
  std::copy(encoded.begin(), encoded.end(), bytes.begin() + ExpansionHeaderOffset);
  return bytes;
}

// The image bytes expected after a change: `before`, grown with 0xFF to `length`, with the header replaced.
inline std::vector<uint8_t> withHeader(std::vector<uint8_t> before, uint64_t length, ExpansionHeader header) {
  before.resize(length, 0xFF);
  auto encoded = encodeExpansionHeader(header);
  std::copy(encoded.begin(), encoded.end(), before.begin() + ExpansionHeaderOffset);
  return before;
}

// Equal bytes, or the lengths and the first offset where they differ (never the whole image).
inline ::testing::AssertionResult sameBytes(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << "length " << std::hex << actual.size() << ", expected " << expected.size();
  auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
  if (a == actual.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "first difference at " << std::hex << (a - actual.begin()) << ": "
                                       << int(*a) << " instead of " << int(*e);
}

inline bool sameCells(const std::array<RoomCell, 256>& a, const std::array<RoomCell, 256>& b) {
  return std::equal(a.begin(), a.end(), b.begin(),
                    [](const RoomCell& x, const RoomCell& y) { return x.tile == y.tile && x.objects == y.objects; });
}

// The editor on the image, at a level and room, with the room operations run as the Create room dialog runs
// them.
struct RoomSession {
  TempDir dir;
  Editor editor;
  ScriptedQuestions questions;
  std::string& path = editor.state.romPath;
  LevelDirectory& directory = editor.directory;
  LevelTables& tables = editor.tables;
  RoomData& room = editor.room;
  RoomBuffer& buffer = editor.buffer;
  FreedRooms& freed = editor.state.freedRooms;
  uint8_t& level = editor.state.currentLevel;
  uint8_t& currentRoom = editor.state.currentRoom;
  bool writable = true;  // false: no backup of the image can be made, and the user is asked

  explicit RoomSession(const std::vector<uint8_t>& image, uint8_t atLevel = 4, uint8_t atRoom = 0x21) {
    editor.platform = &questions;
    withTestFiles(editor);
    path = dir.write("image.bin", image);
    level = atLevel;
    currentRoom = atRoom;
    directory = loadLevelDirectory(testFiles(), path);
    loadLevelTables(testFiles(), path, directory.levels[level], tables);
    loadRoom(testFiles(), path, tables, currentRoom, room);
  }

  RoomContext context() { return {testFiles(), path, directory, tables, room, buffer, freed, level, currentRoom}; }
  // A button of the Create room dialog; true when the operation completed.
  bool create(int controlId) {
    if (!writable) {
      // A folder that is not empty where the backup goes: the copy cannot be put in place.
      std::filesystem::create_directories(path + ".bak/kept");
      editor.imageBackedUp = false;
    }
    return createRoomCommand(editor, controlId);
  }
  bool allocate() { return create(CreateRoomUseNothing); }
  bool share() { return create(CreateRoomShareBuffered); }
  bool createFromBuffer() { return create(CreateRoomFromBuffer); }
  void copy() {
    RoomContext c = context();
    copyRoomToBuffer(c);
  }
  void remove() {
    RoomContext c = context();
    deleteRoom(c);
  }
  void select(uint8_t next) { currentRoom = next; }

  uint32_t tileOffset() const { return tables.roomTilePointers[currentRoom]; }
  uint32_t objectOffset() const { return tables.roomObjectPointers[currentRoom]; }
  std::vector<uint8_t> image() const { return readFile(path); }
  std::vector<uint32_t> freedList() const {
    return {freed.entries.begin() + 1, freed.entries.begin() + 1 + freed.count};
  }
};

}  // namespace tolvane
