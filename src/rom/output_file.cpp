#include "rom/output_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "rom/file_handle.h"
#include "rom/image_journal.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

bool sameFile(FileSystem& files, const std::string& path, const FileIdentity& target) {
  std::optional<FileIdentity> identity = fileIdentity(files, path);
  return identity && identity->sameFile(target);
}

// Why nothing may stand in place of OUT's folder, or nothing.
std::optional<std::string> folderRefusal(FileSystem& files, const std::string& out) {
  std::string folder = folderOf(out);
  std::optional<FileIdentity> identity = fileIdentity(files, folder);
  if (!identity) return "the folder " + quoted(folder) + " of " + quoted(out) + " does not exist; nothing was written";
  if (!identity->folder) return quoted(folder) + " is not a folder; " + quoted(out) + " cannot be written";
  return std::nullopt;
}

// Why a link at OUT, or one it leads to, is not followed, or nothing: each link on the way must be the user's own
// (a link of the user's to another user's link in a shared folder would lead the write as far as that one does).
std::optional<std::string> linkRefusal(FileSystem& files, const std::string& out) {
  std::string at = out;
  for (int hops = 0; hops < 40; ++hops) {
    std::optional<FileStatus> standing = files.statusAt(at);
    if (!standing || standing->kind != FileKind::Link) return std::nullopt;
    if (standing->owner != files.userId())
      return quoted(out) + (at == out ? " is" : " leads to " + quoted(at) + ",") + " a link made by another user "
             "(user id " + std::to_string(standing->owner) + "), which is not followed; nothing was written";
    std::optional<std::string> next = files.linkTarget(at);
    if (!next) return std::nullopt;  // canonicalPath below says why
    at = !next->empty() && next->front() == '/' ? *next : folderOf(at) + "/" + *next;
  }
  return std::nullopt;
}

// Why what stands at OUT is not followed or not replaced, or nothing; `target` becomes the file the bytes go to.
std::optional<std::string> standingRefusal(FileSystem& files, const std::string& out, std::string& target) {
  target = out;
  std::optional<FileStatus> standing = files.statusAt(out);
  if (!standing) {
    if (errno != ENOENT) return "cannot write " + quoted(out) + ": " + std::strerror(errno);
    return folderRefusal(files, out);
  }
  if (standing->kind == FileKind::Link) {
    if (std::optional<std::string> refusal = linkRefusal(files, out)) return refusal;
    std::optional<std::string> resolved = files.canonicalPath(out);
    if (!resolved && errno == ENOENT)
      return quoted(out) + " is a link to a file that does not exist; nothing was written";
    if (!resolved) return "cannot write " + quoted(out) + ": " + std::strerror(errno);
    target = *resolved;
  }
  std::optional<FileIdentity> identity = fileIdentity(files, target);
  if (identity && identity->folder)
    return quoted(out) + " is a folder, not a regular file; nothing was written in its place";
  if (identity && !identity->regular) return quoted(out) + " is not a regular file; it is not replaced";
  return std::nullopt;
}

// Why OUT would destroy what is read or kept, or nothing.
std::optional<std::string> clashRefusal(FileSystem& files, const std::string& out, const std::string& target,
                                        std::span<const std::string> inputs, OutputKind kind) {
  bool settingsName = fileNameOf(out) == SettingsFileName || fileNameOf(target) == SettingsFileName;
  if (settingsName && kind == OutputKind::Ordinary)
    return quoted(out) + " is the settings file of the images in its folder; it is not overwritten";
  std::optional<FileIdentity> existing = fileIdentity(files, target);
  if (!existing) return std::nullopt;
  for (const std::string& input : inputs) {
    if (sameFile(files, input, *existing))
      return quoted(out) + " is the same file as the input " + quoted(input) + "; it is not overwritten";
    if (kind == OutputKind::SettingsOfNewImage) continue;
    // The editor keeps the settings beside the image's path as given; through a link, the file it names has its own.
    std::string settings = folderOf(input) + "/" + SettingsFileName;
    std::string besideTarget = folderOf(files.followLinks(input)) + "/" + SettingsFileName;
    if (sameFile(files, settings, *existing) || sameFile(files, besideTarget, *existing))
      return quoted(out) + " is the settings file of the image " + quoted(input) + "; it is not overwritten";
  }
  return std::nullopt;
}

// Why OUT may not be replaced because an editor has the file open (it would hold only the old one and could then
// only drop its unsaved work), or nothing; the claim taken to see it is kept in `kept` when asked.
std::optional<std::string> heldRefusal(FileSystem& files, const std::string& out, const std::string& target,
                                       std::optional<ImageClaim>* kept = nullptr) {
  ImageClaimResult claim = ImageClaim::take(files, target);
  if (claim.status == ImageClaim::Status::ClaimedByOther)
    return quoted(out) + " was not written: an editor (process " + std::to_string(claim.otherProcess) +
           ") has it open; close it first";
  if (kept) *kept = std::move(claim.claim);
  return std::nullopt;
}

}  // namespace

OutputPlace checkOutput(FileSystem& files, const std::string& out, std::span<const std::string> inputs,
                        OutputKind kind) {
  OutputPlace place;
  if (std::optional<std::string> refusal = standingRefusal(files, out, place.target)) place.refusal = *refusal;
  else if (auto clash = clashRefusal(files, out, place.target, inputs, kind)) place.refusal = *clash;
  else if (auto held = heldRefusal(files, out, place.target)) place.refusal = *held;
  return place;
}

std::string writeOutput(FileSystem& files, const std::string& out, std::span<const uint8_t> bytes,
                        std::span<const std::string> inputs, OutputKind kind) {
  OutputPlace place = checkOutput(files, out, inputs, kind);
  if (!place.refusal.empty()) return place.refusal;
  // Claimed for the write, so that no editor opens the old file meanwhile.
  std::optional<ImageClaim> claim;
  if (auto held = heldRefusal(files, out, place.target, &claim)) return *held;
  if (replaceFileContent(files, place.target, bytes)) return {};
  return "cannot write " + quoted(out) + ": " + std::strerror(errno);
}

}  // namespace tolvane
