#pragma once
// File > Export Patch...: the changes made to the image, as a BPS patch against the unmodified image, so that
// an edit can be shared without sharing the image.
#include <string>

#include "shell/editor.h"

namespace tolvane {

// Where the patch is proposed: the image's path followed by ".bps".
std::string patchPathFor(const std::string& imagePath);

// Offers to save an edited room first (the patch holds the image as saved), asks for the unmodified image and
// where to write the patch, then writes it whole or not at all. Cancelling either file dialog does nothing;
// a failure is told in an "Error" box with its reason, success in a "Message" box naming the patch.
void exportPatch(Editor& editor);

}  // namespace tolvane
