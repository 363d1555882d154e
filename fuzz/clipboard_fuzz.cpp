// Arbitrary bytes as the clipboard's two forms of a block of cells, which Ctrl+V reads from whatever another
// program put there: as the text form, as the editor's own form, and behind a head made to fit them ("TVC1", a
// width and height of 1 to 16, and exactly the cells' bytes), so that every cell's check is reached. Reading never
// crashes or writes past the block's 256 cells; a block read is 1 to 16 cells each way, holds no code above FF, and
// reads back the same from the text and the bytes the editor writes of it.
#include <cstring>
#include <string>
#include <string_view>

#include "shell/editing/cell_clipboard.h"

using namespace tolvane;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

bool sameCells(const CellBlock& a, const CellBlock& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int i = 0; i < a.width * a.height; ++i)
    if (a.cells[size_t(i)].tile != b.cells[size_t(i)].tile || a.cells[size_t(i)].objects != b.cells[size_t(i)].objects)
      return false;
  return true;
}

void check(const std::optional<CellBlock>& block, const std::string& error) {
  if (!block) return;
  require(error.empty());
  require(block->width >= 1 && block->width <= BlockSide && block->height >= 1 && block->height <= BlockSide);
  for (int i = 0; i < block->width * block->height; ++i) require(block->cells[size_t(i)].tile <= 0xFF);
  std::string again;
  std::optional<CellBlock> fromText = parseBlockText(blockText(*block), again);
  require(fromText && sameCells(*fromText, *block));
  std::optional<CellBlock> fromBytes = parseBlockBytes(blockBytes(*block), again);
  require(fromBytes && sameCells(*fromBytes, *block));
}

// The input's bytes as the cells of a block of the own form whose head fits them: its first two bytes give the
// width and height, the rest (repeated, or cut) the cells' words.
std::string fitted(std::string_view input) {
  int width = 1 + uint8_t(input[0]) % BlockSide, height = 1 + uint8_t(input[1]) % BlockSide;
  std::string bytes = "TVC1";
  bytes += char(width);
  bytes += char(height);
  std::string_view cells = input.substr(2);
  for (size_t i = 0; i < size_t(width * height) * 4; ++i) bytes += cells.empty() ? '\0' : cells[i % cells.size()];
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<CellBlock> block = parseBlockText(input, error);
  require(block || !error.empty());
  check(block, error);
  for (const std::string& bytes : {std::string(input), size >= 2 ? fitted(input) : std::string()}) {
    error.clear();
    block = parseBlockBytes(bytes, error);
    check(block, error);
  }
  return 0;
}
