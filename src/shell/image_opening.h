#pragma once
// Opening another image while the editor runs: File > Open... (the desktop's file dialog), File > Open Recent
// (the eight images opened last, kept by the platform), and a file dropped on the window.
#include <cstddef>
#include <string>

#include "shell/editor.h"

namespace tolvane {

inline constexpr size_t RecentImageCount = 8;

// Leaves the current image as closing leaves it and opens the one at `path` as start-up does: asks about
// unsaved work with the closing questions (Cancel keeps everything), refuses a path that is no image file, moves
// the one-editor claim (another editor's image is offered read-only; No keeps the current one), writes the
// settings beside the old image, then reads the new image's settings (the windows stay where they are), its
// level directory, level and room, and puts it at the head of the recent images. False when the editor kept
// its image.
bool openAnotherImage(Editor& editor, const std::string& path);

// File > Open... (Ctrl+O): asks for the image in the desktop's file dialog, then opens it as above.
void openImageCommand(Editor& editor);
// File > Open Recent, the `index`-th item (0 the newest).
void openRecentCommand(Editor& editor, size_t index);

// The current image at the head of the recent images (each once, by its absolute path), and the Open Recent items
// shown as the list now stands.
void rememberCurrentImage(Editor& editor);
void showRecentImages(Editor& editor);

}  // namespace tolvane
