/*
 * Builds a BPS patch from two images read whole into memory and writes it where the user asks.
 * exportPatch runs straight through: the offer to save, both file questions, the two reads, then
 * createBpsPatch and replaceFileContent, so the patch file is not touched before that last step. A
 * cancelled question ends it silently, while a later failure goes through one lambda that shows a
 * box.
 */
#include "shell/patch_export.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "patch/bps_patch.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "shell/room_saving.h"

namespace tolvane {

namespace {

// Whether two paths name one file (links followed); false when either does not exist.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// Gives nothing when the file cannot be opened, is longer than MaxPatchImageSize or yields fewer
// bytes than its length says. The size is tested before the buffer is allocated, so an oversized
// file costs no memory.
std::optional<std::vector<uint8_t>> readWholeImage(const std::string& path) {
  std::optional<ImageFile> file = ImageFile::open(path, ImageAccess::ReadOnly);
  if (!file || file->length() > MaxPatchImageSize) return std::nullopt;
  std::vector<uint8_t> bytes(size_t(file->length()));
  if (file->read(0, bytes) != bytes.size()) return std::nullopt;
  return bytes;
}

}  // namespace

std::string patchPathFor(const std::string& imagePath) { return imagePath + ".bps"; }

void exportPatch(Editor& editor) {
  // The patch is made from the image as it is on disk, so an unsaved room is offered to be saved first.
  if (!offerToSaveRoom(editor)) return;
  Platform& platform = *editor.platform;
  const std::string& image = editor.state.romPath;
  std::optional<std::string> original =
      platform.askFilePath(WindowId::Main, FileChoice::Open, "Open Unmodified Image", image);
  if (!original) return;
  std::optional<std::string> out =
      platform.askFilePath(WindowId::Main, FileChoice::Save, "Export Patch", patchPathFor(image));
  if (!out) return;
  auto fail = [&](const std::string& why) {
    platform.showMessage(WindowId::Main, "The patch was not written.\n" + why, "Error", Icon::Error);
  };
  // The user may pick an input as the output, and writing the patch would then replace that image.
  // A path that does not exist yet passes, as sameFile gives false for it.
  for (const std::string& input : {image, *original})
    if (sameFile(*out, input)) return fail(*out + " is one of the images it is made from; choose another file.");
  std::optional<std::vector<uint8_t>> source = readWholeImage(*original);
  if (!source) return fail("The unmodified image " + *original + " could not be read.");
  std::optional<std::vector<uint8_t>> target = readWholeImage(image);
  if (!target) return fail("The image " + image + " could not be read.");
  PatchResult patch = createBpsPatch(*source, *target);
  if (!patch.bytes) return fail("No patch can be made: " + patch.error + ".");
  if (!replaceFileContent(*out, *patch.bytes))
    return fail(*out + " could not be written (read-only folder or disk full?).");
  platform.showMessage(WindowId::Main, "Patch written to " + *out + ".", "Message", Icon::None);
}

}  // namespace tolvane
