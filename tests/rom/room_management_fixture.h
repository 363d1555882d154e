#pragma once
// A session of the room operations on a synthetic image on disk: the current level's tables and room loaded
// as the editor holds them, scripted answers to the questions, and byte-exact views of the image.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rom/expansion_header.h"
#include "rom/room_management.h"
#include "support/synthetic_image.h"

struct Said {
  enum Kind { Question, News, Error } kind;
  std::string text;
  bool operator==(const Said&) const = default;
};

// Answers questions in order from a script and records everything said.
class ScriptedQuestions : public RoomQuestions {
public:
  std::deque<bool> answers;
  std::vector<Said> said;
  std::function<void()> whileAsking;  // what happens elsewhere while a question is open
  bool writable = true;               // the answer to mayWriteImage
  int writeRequests = 0;

  bool askYesNo(const std::string& text) override {
    said.push_back({Said::Question, text});
    if (whileAsking) whileAsking();
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return false;
    }
    bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void tell(const std::string& text) override { said.push_back({Said::News, text}); }
  void reportError(const std::string& text) override { said.push_back({Said::Error, text}); }
  bool mayWriteImage() override {
    ++writeRequests;
    return writable;
  }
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

struct RoomSession {
  TempDir dir;
  std::string path;
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
  RoomBuffer buffer;
  FreedRooms freed;
  uint8_t level = 0;
  uint8_t currentRoom = 0;
  ScriptedQuestions questions;

  explicit RoomSession(const std::vector<uint8_t>& image, uint8_t level = 4, uint8_t currentRoom = 0x21)
      : path(dir.write("image.bin", image)), level(level), currentRoom(currentRoom) {
    directory = loadLevelDirectory(path);
    loadLevelTables(path, directory.levels[level], tables);
    loadRoom(path, tables, currentRoom, room);
  }

  RoomContext context() { return {path, directory, tables, room, buffer, freed, level, currentRoom}; }
  bool allocate() {
    RoomContext c = context();
    return allocateRoom(c, questions);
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
