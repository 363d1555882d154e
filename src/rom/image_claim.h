#pragma once
// One editor per image: the editor claims its image for its whole run. The claim is a lock of the open file on
// the image's first byte (in the header, which nothing writes), so it belongs to the file itself, whichever
// path or link reached it, and it leaves alone the whole-file locks that each read and write takes: other
// programs (tolvane-cli) still read the image. A second lock, on a byte far past the end whose place is the
// claiming process's id, tells another editor whose claim it is.
#include <cstdint>
#include <optional>
#include <string>

#include "rom/file_handle.h"

namespace tolvane {

struct ImageClaimResult;

class ImageClaim {
public:
  enum class Status {
    Claimed,
    ClaimedByOther,  // another editor has the image; otherProcess names it
    Unavailable,     // the image could not be opened for writing, or the platform has no such locks
  };

  // Claims the image, unless another editor holds it.
  static ImageClaimResult take(const std::string& imagePath);

  // Whether this claim is on the file that the path names now (a file put in its place is not).
  bool covers(const std::string& imagePath) const;

private:
  explicit ImageClaim(FileHandle file) : file_(std::move(file)) {}
  FileHandle file_;
};

struct ImageClaimResult {
  ImageClaim::Status status = ImageClaim::Status::Unavailable;
  std::optional<ImageClaim> claim;
  int64_t otherProcess = 0;  // 0 when not known
};

}  // namespace tolvane
