/*
 * Turns blocks of cells into two clipboard forms and back, and lays a floating block into the
 * room. Copying writes the same cells as exact bytes and as text; pasting tries the bytes first
 * and reads the text only when the bytes are of another form. The block read waits in
 * editor.tools.floating until placeFloatingBlock writes it cell by cell through pasteCell, inside
 * one editCells call. The parsers return a block only once every cell has passed, so a bad cell
 * never leads to a partial paste. Throughout, object 1 is the low byte of a cell's objects word
 * and object 2 the high byte.
 */
#include "shell/editing/cell_clipboard.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "resources/ui_resources.h"
#include "shell/editing/editing_tools.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

// Text longer than a 16 x 16 block can be (three codes of up to four digits, two dots and a blank a cell) is
// refused before it is split into lines.
constexpr size_t LongestBlockText = 16 * 16 * 15 + 64;
constexpr std::string_view BytesMagic = "TVC1";

// Carriage returns count as blanks here, which is what lets lines ending in CR LF parse. A line of
// blanks alone gives an empty view. The result points into the caller's text.
std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A hexadecimal number of 1 to `digits` digits making up the whole text.
std::optional<uint16_t> hexNumber(std::string_view text, size_t digits) {
  if (text.empty() || text.size() > digits) return std::nullopt;
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // from_chars stops quietly at the first character that is no digit, so the end is compared too:
  // "3G" would otherwise read as 3.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return uint16_t(value);
}

// The largest code a cell of the image holds: every code is one byte there.
constexpr uint16_t LargestCode = 0xFF;

// A cell's three codes, each up to four digits (so that 0x1234 is read, to be refused as too large, not as a
// word of another kind); nothing for a word that is not three numbers joined by dots.
struct CellCodes {
  uint16_t tile, set1, set2;
};
std::optional<CellCodes> parseCell(std::string_view word) {
  // For "3C.FF.05" the dots are at 2 and 5, giving 3C, FF and 05. A third dot falls into the last
  // part, where hexNumber refuses it.
  size_t first = word.find('.'), second = word.find('.', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  auto tile = hexNumber(word.substr(0, first), 4);
  auto set1 = hexNumber(word.substr(first + 1, second - first - 1), 4);
  auto set2 = hexNumber(word.substr(second + 1), 4);
  if (!tile || !set1 || !set2) return std::nullopt;
  return CellCodes{*tile, *set1, *set2};
}

// Why a cell's codes do not fit the image; empty when they do.
std::string codesTooLarge(const CellCodes& codes) {
  const std::pair<const char*, uint16_t> named[] = {{"tile", codes.tile}, {"object 1 code", codes.set1},
                                                    {"object 2 code", codes.set2}};
  // Only the first code that is too large is named, in the order tile, object 1, object 2.
  for (const auto& [name, code] : named)
    if (code > LargestCode)
      return std::string("holds ") + name + " " + hexText(code, 2) + ", but a room's codes go up to FF";
  return {};
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> found;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
    // At the last word find_first_of returns npos, and the minimum turns that into the end of the
    // line.
    size_t end = std::min(line.find_first_of(" \t", at), line.size());
    found.push_back(line.substr(at, end - at));
    at = end;
  }
  return found;
}

std::string rowError(size_t line, const std::string& what) { return "line " + std::to_string(line) + " " + what; }

std::string cellCount(size_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

}  // namespace

// The inverse of parseBlockText: a cell with tile 3C and objects word 05FF is written as 3C.FF.05,
// low byte before high byte. Every row ends in a newline, the last one too.
std::string blockText(const CellBlock& block) {
  std::string text;
  for (int row = 0; row < block.height; ++row) {
    for (int column = 0; column < block.width; ++column) {
      const RoomCell& cell = block.at(column, row);
      if (column > 0) text += ' ';
      text += hexText(cell.tile, 2) + '.' + hexText(cell.objects & 0xFF, 2) + '.' + hexText(cell.objects >> 8, 2);
    }
    text += '\n';
  }
  return text;
}

std::optional<CellBlock> parseBlockText(std::string_view text, std::string& error) {
  if (text.size() > LongestBlockText) {
    error = "it is longer than a block of 16 x 16 cells";
    return std::nullopt;
  }
  std::vector<std::string_view> lines;
  // The condition includes text.size(), so text ending in a newline yields one more, empty line;
  // the loop below drops it with the other blank lines at the end.
  for (size_t at = 0; at <= text.size();) {
    size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(trimmed(text.substr(at, end - at)));
    at = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Leading blank lines are skipped by index and not erased, so that i + 1 in the messages is
  // still the line number in the pasted text.
  size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  if (first == lines.size()) {
    error = "it holds no cells";
    return std::nullopt;
  }
  CellBlock block;
  for (size_t i = first; i < lines.size(); ++i) {
    std::vector<std::string_view> cells = words(lines[i]);
    // The first row sets the width that every later row must match. A blank line between rows has
    // no cells and is therefore refused as a row of the wrong length.
    if (block.height == 0) block.width = int(cells.size());
    if (int(cells.size()) != block.width || cells.empty()) {
      error = rowError(i + 1, "has " + cellCount(cells.size()) + " where the first row has " +
                                  std::to_string(block.width));
      return std::nullopt;
    }
    // Checked before any cell of the row is stored, so the index below stays within the block's
    // cells. The height counts the rows already stored, so the equality catches one row too many.
    if (block.width > BlockSide || block.height == BlockSide) {
      error = "it is larger than a block of 16 x 16 cells";
      return std::nullopt;
    }
    for (int column = 0; column < block.width; ++column) {
      std::string word(cells[size_t(column)]);
      auto cell = parseCell(word);
      if (!cell) {
        error = rowError(i + 1, "has \"" + word + "\" where a cell such as 3C.FF.05 (tile, object 1, object 2) belongs");
        return std::nullopt;
      }
      if (std::string why = codesTooLarge(*cell); !why.empty()) {
        error = rowError(i + 1, "has \"" + word + "\", which " + why);
        return std::nullopt;
      }
      // Cells are packed by the block's own width, not by 16: in a block 3 wide, column 2 of the
      // second row is cell 1 * 3 + 2 = 5. Codes FF and 05 join into the objects word 05FF.
      block.cells[size_t(block.height * block.width + column)] = RoomCell{cell->tile, uint16_t(cell->set1 | cell->set2 << 8)};
    }
    ++block.height;
  }
  return block;
}

// Six bytes of header and four a cell, so a 16 x 16 block takes 1030 bytes. Tile 3C with objects
// 05FF becomes 3C 00 FF 05. parseBlockBytes relies on this layout, so the two must change
// together.
std::string blockBytes(const CellBlock& block) {
  std::string bytes(BytesMagic);
  bytes += char(block.width);
  bytes += char(block.height);
  for (int i = 0; i < block.width * block.height; ++i) {
    const RoomCell& cell = block.cells[size_t(i)];
    for (uint16_t word : {cell.tile, cell.objects}) {
      bytes += char(word & 0xFF);
      bytes += char(word >> 8);
    }
  }
  return bytes;
}

std::optional<CellBlock> parseBlockBytes(std::string_view bytes, std::string& error) {
  if (bytes.size() < 6 || bytes.substr(0, 4) != BytesMagic) return std::nullopt;
  CellBlock block;
  block.width = uint8_t(bytes[4]);
  block.height = uint8_t(bytes[5]);
  // The size must match exactly: a 2 x 3 block needs 6 + 6 * 4 = 30 bytes. The sides are checked
  // as well, which keeps the loop below within the block's cells.
  if (block.width < 1 || block.width > BlockSide || block.height < 1 || block.height > BlockSide ||
      bytes.size() != 6 + size_t(block.width * block.height) * 4)
    return std::nullopt;
  // Each char goes through uint8_t first, since a signed char of 80 or more would spread its sign
  // into the high byte.
  auto word = [&bytes](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
  for (int i = 0; i < block.width * block.height; ++i) {
    RoomCell cell{word(6 + 4 * size_t(i)), word(8 + 4 * size_t(i))};
    // The two object codes are cut out of one word and so cannot exceed FF; only the tile can fail
    // the check.
    CellCodes codes{cell.tile, uint16_t(cell.objects & 0xFF), uint16_t(cell.objects >> 8)};
    if (std::string why = codesTooLarge(codes); !why.empty()) {
      // Cells and rows are counted from 1 for the message: index 5 in a block 3 wide is cell 3 of
      // row 2.
      error = "cell " + std::to_string(i % block.width + 1) + " of row " + std::to_string(i / block.width + 1) +
              " " + why;
      return std::nullopt;
    }
    block.cells[size_t(i)] = cell;
  }
  return block;
}

// Nothing is clipped here: the rectangle must lie within the room and be no larger than a block
// may be. The room is indexed 16 cells a row, the block by its own width.
CellBlock copyCells(const RoomData& room, const CellRect& rect) {
  CellBlock block;
  block.width = rect.width;
  block.height = rect.height;
  for (int row = 0; row < rect.height; ++row)
    for (int column = 0; column < rect.width; ++column)
      block.at(column, row) = room.cells[size_t(rect.column + column + 16 * (rect.row + row))];
  return block;
}

void copySelection(Editor& editor) {
  const ToolState& tools = editor.tools;
  if (!tools.selection)
    return tellTool(editor, "Nothing copied: select cells first (Select, R, then drag in Map Data; Ctrl+A selects "
                            "the room).");
  CellBlock block = copyCells(editor.room, *tools.selection);
  editor.platform->setClipboard(ClipboardContent{blockBytes(block), blockText(block)});
  tellTool(editor, "Copied " + std::to_string(block.width) + " x " + std::to_string(block.height) + " cells.");
}

// Replacing ignores both the layer choices and the meaning of FF. Otherwise, with both object
// layers on, FF34 pasted over 0512 gives 0534: object 1 is replaced, and the FF leaves object 2.
// Tiles have no such code, so tile FF is written like any other.
void pasteCell(RoomCell& under, const RoomCell& from, const PasteLayers& layers, bool replacing) {
  if (replacing) {
    under = from;
    return;
  }
  if (layers.tiles) under.tile = from.tile;
  uint8_t low = uint8_t(from.objects & 0xFF), high = uint8_t(from.objects >> 8);
  if (layers.objects1 && low != 0xFF) under.objects = uint16_t((under.objects & 0xFF00) | low);
  if (layers.objects2 && high != 0xFF) under.objects = uint16_t((under.objects & 0x00FF) | high << 8);
}

void startPaste(Editor& editor) {
  ClipboardContent content = editor.platform->clipboard();
  std::string error;
  std::optional<CellBlock> block = parseBlockBytes(content.cells, error);
  // A reason given means the bytes were of the editor's own form but held a bad code. The paste
  // stops there and does not fall back to the text.
  if (!error.empty()) return tellTool(editor, "Nothing pasted: in the clipboard's block of cells, " + error + ".");
  if (!block && content.text.empty())
    return tellTool(editor, "Nothing to paste: the clipboard holds no cells (Select, R, and Ctrl+C copy them).");
  if (!block) block = parseBlockText(content.text, error);
  if (!block) return tellTool(editor, "Nothing pasted: the clipboard's text is not a block of cells: " + error + ".");
  editor.tools.message.clear();
  editor.tools.floating = *block;
  // Cleared on each paste, so that an earlier Paste Replacing does not carry over to a plain one.
  editor.tools.floatingReplaces = false;
  // Goes up with every paste, even when the block equals the one before, so two pastes can be told
  // apart.
  ++editor.tools.floatingSerial;
  showOverlays(editor);
}

void startPasteReplacing(Editor& editor) {
  startPaste(editor);
  // Set after startPaste, which clears it.
  if (editor.tools.floating) editor.tools.floatingReplaces = true;
}

void togglePasteLayer(Editor& editor, int layer) {
  PasteLayers& layers = editor.tools.pasteLayers;
  // The order here, the commands below and the layer numbers 0 to 2 must agree, or the menu would
  // mark another layer than the one flipped.
  bool* flags[] = {&layers.tiles, &layers.objects1, &layers.objects2};
  if (layer < 0 || layer > 2) return;
  *flags[layer] = !*flags[layer];
  static constexpr CommandId commands[] = {CommandId::PasteLayerTiles, CommandId::PasteLayerObjects1, CommandId::PasteLayerObjects2};
  editor.platform->setMenuCheck(commands[layer], *flags[layer]);
}

// Only the right and bottom edges are clipped, so `at` must not be negative. A block 4 wide at
// column 14 of 16 gets width min(18, 16) - 14 = 2; a start beyond the room gives 0 and not a
// negative size.
CellRect blockPlace(const CellBlock& block, CellPoint at) {
  int right = std::min(at.column + block.width, RoomColumns), bottom = std::min(at.row + block.height, RoomRows);
  return CellRect{at.column, at.row, std::max(0, right - at.column), std::max(0, bottom - at.row)};
}

void placeFloatingBlock(Editor& editor, CellPoint at) {
  ToolState& tools = editor.tools;
  if (!tools.floating) return;
  // Asked before the block is taken, so a refused click leaves it floating and it can still be
  // placed in another room.
  if (!mayEditCells(editor, "Nothing pasted")) return;
  // Copied because the reset on the next line destroys the original, while the edit and the
  // message still need its cells and size.
  CellBlock block = *tools.floating;
  tools.floating.reset();
  tools.message.clear();
  CellRect place = blockPlace(block, at);
  editCells(editor, EditKind::Paste, [&](RoomData& room) {
    for (int row = 0; row < place.height; ++row)
      for (int column = 0; column < place.width; ++column)
        pasteCell(room.cells[size_t(at.column + column + 16 * (at.row + row))], block.at(column, row),
                  tools.pasteLayers, tools.floatingReplaces);
  });
  showToolStatus(editor);
  std::string cut = place.width == block.width && place.height == block.height
                        ? ""
                        : " of " + cellsText({0, 0, block.width, block.height}) + " (the rest lies outside the room)";
  // The cell number is column + 16 * row in hexadecimal: column 3 of row 2 is 35, shown as 23.
  tellInStatusBar(editor, "Pasted " + cellsText(place) + cut + " at cell " +
                              hexText(unsigned(at.column + 16 * at.row), 2) + ".");
}

}  // namespace tolvane
