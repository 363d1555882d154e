#pragma once
// Copy and paste of blocks of cells through the system clipboard: the editor's own form (a MIME type of its
// own, exact) and plain text that a text editor shows and another editor reads back. A block pasted floats
// under the pointer in Map Data until a left click places it; it outlives room and level changes.
#include <optional>
#include <string>
#include <string_view>

#include "shell/editor.h"

namespace tolvane {

// The MIME type of the editor's own form on the clipboard.
inline constexpr const char* CellsMimeType = "application/x-tolvane-cells";

// Plain text: one line a row, cells separated by blanks, each cell its tile, object 1 and object 2 codes in
// hexadecimal joined by dots ("3C.FF.05").
std::string blockText(const CellBlock& block);
// Reads such text back (blank lines around it, CR LF, lower case and leading zeros are taken); nothing, with the
// reason in `error`, for any other text, a block larger than 16 x 16 cells, or a code above FF (the image holds
// each code in one byte).
std::optional<CellBlock> parseBlockText(std::string_view text, std::string& error);

// The own form: "TVC1", the width and height bytes, then every cell's tile and objects words, little-endian.
std::string blockBytes(const CellBlock& block);
// Nothing for bytes of another form or size (`error` left empty: the text form is read instead), and nothing
// with the reason in `error` for a block of that form whose tile word is above FF.
std::optional<CellBlock> parseBlockBytes(std::string_view bytes, std::string& error);

// The selected cells of the room as a block.
CellBlock copyCells(const RoomData& room, const CellRect& rect);

// Ctrl+C: the selected cells go to the clipboard in both forms.
void copySelection(Editor& editor);
// Ctrl+V: the block on the clipboard floats under the pointer; text that is not a block is refused.
void startPaste(Editor& editor);
// A left click in Map Data while a block floats: its top-left cell goes to `cell`, cells outside the room are
// dropped; one undo step.
void placeFloatingBlock(Editor& editor, CellPoint cell);
// Writes one cell of a pasted block over the cell under it: the layers Edit > Paste Layers names, where an
// object code FF of the block leaves the object under it; a paste replacing writes every layer as it is.
void pasteCell(RoomCell& under, const RoomCell& from, const PasteLayers& layers, bool replacing);
// Ctrl+Shift+V: as Ctrl+V, but the block placed writes every layer of every cell ("Paste Replacing").
void startPasteReplacing(Editor& editor);
// Edit > Paste Layers > Tiles, Objects, Objects 2 (0, 1, 2): flips whether a paste writes that layer.
void togglePasteLayer(Editor& editor, int layer);

// The cells of the room view a block would cover with its top-left cell at `at` (clipped to the room).
CellRect blockPlace(const CellBlock& block, CellPoint at);

}  // namespace tolvane
