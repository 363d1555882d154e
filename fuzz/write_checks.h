#pragma once
// The checks the write fuzz target makes after each operation and once an input: which bytes of the image
// changed, and whether the space a new room was given is sound.
#include <cstddef>
#include <vector>

#include "write_model.h"

namespace tolvane {

// The image is compared in pieces of 4 KiB, and within a piece that differs, in lines of 64 bytes.
inline constexpr size_t Piece = 4096, Line = 64;

// The image after the operation: every byte that changed lies in an allowed change, and each allowed change
// holds either its old bytes or exactly its new ones. Growth is one block of 0xFF, and only where allowed. The
// 4 KiB pieces that changed are remembered in `dirty`, so that the next input starts from the demo again cheaply.
void checkChanges(const HeldImage& held, Model& model, const std::vector<Allowed>& allowed, bool mayExpand,
                  std::vector<size_t>& dirty);

// Once an input: the path still names the file the editor was given, as long as the checks let it be. Every
// change of its bytes was recorded and checked after its operation, so no write can have escaped them.
void checkWholeImage(HeldImage& held, const Model& model);

// A room's space handed out: inside the expansion blocks, and used by no other room, of this level (as the user
// has it) or of any other level (as stored).
void checkNewSpace(Model& model, Pointers at);

}  // namespace tolvane
