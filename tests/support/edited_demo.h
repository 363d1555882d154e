#pragma once
// The demo image as a user leaves it after a short session: one room of the World Map painted and saved, then a
// new room created from the buffered painted room (the image's first expansion) and saved with its level.
#include <cstdint>
#include <vector>

namespace tolvane {

struct EditedDemo {
  std::vector<uint8_t> original;  // as make-demo writes it
  std::vector<uint8_t> painted;   // after painting and saving the level's start room
  std::vector<uint8_t> expanded;  // after that, a new room with space of its own in an appended block
};

// Made with the editor's own room operations on a file, so the bytes are those the editor writes.
EditedDemo editedDemo();

}  // namespace tolvane
