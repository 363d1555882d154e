#pragma once
// The one rule for every file a program writes other than the image it changes (a picture, a patch, an image made
// from a patch, a Tiled map and its sheets, a made image): what stands at OUT is looked at before anything is
// written, and the file is replaced in one step (replaceFileContent) only when none of these holds:
// - OUT is the same file as one of the inputs, as an image that an editor has open, or as a settings file
//   (any file named tolme.dat, or the one beside an input);
// - OUT is a link that another user made (followed, it would lead the write onto any file the user may write, as
//   the system's protected links guard against in shared folders), or a link of the user's own to nothing;
// - OUT (links followed) is a folder, a device or a pipe, or its folder does not exist.
// A link of the user's own is followed: the file it names is replaced and the link stays.
#include <cstdint>
#include <span>
#include <string>

#include "rom/file_system.h"

namespace tolvane {

// Which outputs may bear a settings file's name: none but the first-run settings written beside a made image.
enum class OutputKind { Ordinary, SettingsOfNewImage };

// Where an output's bytes go, or why they may not: `refusal` is one line that names OUT, empty when allowed.
struct OutputPlace {
  std::string target;  // OUT itself, or the file a link of the user's own at OUT names
  std::string refusal;
};

// The checks above, before the work that makes the bytes: a verb refuses at once rather than after it.
OutputPlace checkOutput(FileSystem& files, const std::string& out, std::span<const std::string> inputs,
                        OutputKind kind = OutputKind::Ordinary);

// The checks again, then the write, with the file claimed from editors for its length; empty when written,
// otherwise the line saying why nothing was (the old file, if any, is left as it was).
std::string writeOutput(FileSystem& files, const std::string& out, std::span<const uint8_t> bytes,
                        std::span<const std::string> inputs, OutputKind kind = OutputKind::Ordinary);

}  // namespace tolvane
